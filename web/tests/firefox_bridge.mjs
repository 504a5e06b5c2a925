// SPDX-FileCopyrightText: 2026 Strativa developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Firefox for the Python tests, driven over WebDriver BiDi by puppeteer-core
// (there is no geckodriver to speak classic WebDriver to it). One request a
// line on stdin, one answer a line on stdout, both JSON:
//   {"id": 1, "op": "eval", "frame": "help-page" | null, "body": "...", "args": [...]}
//   -> {"id": 1, "value": ...} or {"id": 1, "error": "..."}
// usage: node firefox_bridge.mjs NODE_FOLDER FIREFOX WIDTH HEIGHT PRELOAD_SCRIPT
// where NODE_FOLDER holds the node_modules the tests' package.json installed.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import readline from "node:readline";

const [nodeFolder, firefox, width, height, preloadPath] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(nodeFolder), "package.json"))("puppeteer-core");
const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath: firefox,
  headless: true,
  defaultViewport: { width: Number(width), height: Number(height) },
  extraPrefsFirefox: {
    // Service workers, as a pupil's browser has them.
    "dom.serviceWorkers.enabled": true,
    // This machine has no sound device: a mock one lets Web Audio run, as
    // it does on a pupil's machine with speakers.
    "media.cubeb.force_mock_context": true,
  },
});
const page = (await browser.pages())[0] || (await browser.newPage());
await page.setViewport({ width: Number(width), height: Number(height) });
await page.evaluateOnNewDocument(fs.readFileSync(preloadPath, "utf8"));

// What the console and the page's uncaught exceptions reported, until read.
let logs = [];
page.on("console", (message) => {
  if (message.type() === "error") logs.push({ level: "SEVERE", message: message.text(), source: "console" });
});
page.on("pageerror", (error) => logs.push({ level: "SEVERE", message: String(error), source: "exception" }));

async function frameOf(name) {
  if (!name) return page.mainFrame();
  const element = await page.$(`#${name}`);
  return element.contentFrame();
}

async function element(frame, selector) {
  const found = await frame.$(selector);
  if (!found) throw new Error(`no element ${selector}`);
  return found;
}

const ops = {
  async eval({ frame, body, args }) {
    const where = await frameOf(frame);
    return where.evaluate((source, given) => new Function(source).apply(null, given), body, args || []);
  },
  async click({ frame, selector }) {
    await (await element(await frameOf(frame), selector)).click();
  },
  // Keys as puppeteer names them ("Enter", "F1"); one character is typed.
  async keys({ frame, selector, keys }) {
    if (selector) await (await element(await frameOf(frame), selector)).focus();
    for (const key of keys) await page.keyboard.press(key);
  },
  async goto({ url }) {
    await page.goto(url);
  },
  async reload() {
    await page.reload();
  },
  async viewport({ width, height }) {
    await page.setViewport({ width, height });
  },
  async logs() {
    const taken = logs;
    logs = [];
    return taken;
  },
  async screenshot({ path }) {
    await page.screenshot({ path });
  },
  async pid() {
    return browser.process().pid;
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const request = JSON.parse(line);
  if (request.op === "quit") break;
  let answer;
  try {
    const value = await ops[request.op](request);
    answer = { id: request.id, value: value === undefined ? null : value };
  } catch (error) {
    answer = { id: request.id, error: String(error && error.stack ? error.stack : error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
