// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of a lesson's snapshot files: as many files as the lesson wrote
// (17 when the writer reached every step of a 15-step lesson with three step
// backs), each written whole, read back whole and deleted, with nothing but
// system calls. Usage: snapshot_floor FOLDER BITMAP ROUNDS [FILES]; prints the
// milliseconds of each round on a line of its own.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int lessonFiles = 17;

bool writeFile(const std::string& path, const std::vector<char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && ok;
}

bool readFile(const std::string& path, std::vector<char>& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::read(fd, into.data(), into.size()) == ssize_t(into.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s FOLDER BITMAP ROUNDS [FILES]\n", argv[0]);
        return 2;
    }
    const int files = argc == 5 ? std::stoi(argv[4]) : lessonFiles;
    const std::string folder = argv[1];
    std::vector<char> bytes;
    {
        const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
        struct stat info = {};
        if (fd < 0 || ::fstat(fd, &info) != 0)
            return 1;
        bytes.resize(std::size_t(info.st_size));
        if (::read(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            return 1;
        ::close(fd);
    }
    std::vector<char> back(bytes.size());
    for (int round = 0, rounds = std::stoi(argv[3]); round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < files; ++i) {
            const std::string path = folder + "/floor-" + std::to_string(i) + ".bmp";
            if (!writeFile(path, bytes) || !readFile(path, back))
                return 1;
        }
        for (int i = 0; i < files; ++i)
            ::unlink((folder + "/floor-" + std::to_string(i) + ".bmp").c_str());
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
        std::fflush(stdout);
    }
    return 0;
}
