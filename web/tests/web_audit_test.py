#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Strativa developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page's accessibility in one engine, audited by axe-core against the
WCAG 2.2 rules of levels A and AA: with a lesson on the page, with the
exercise window open, with the help viewer open (its page audited too) and
with a caution box open. The explanation line and the exercise's status are
announced as they change, and the pictures keep their descriptions.

usage: web_audit_test.py --web BUILD/web --node FOLDER [--engine chromium|firefox|webkit]
"""

import argparse
import os
import sys

import web_support as ws

TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]

RUN_JS = """
const options = {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']};
return axe.run(document, options).then(found => ({
  passes: found.passes.length,
  incomplete: found.incomplete.map(v => v.id),
  violations: found.violations.map(v => ({
    id: v.id, impact: v.impact, help: v.help,
    nodes: v.nodes.map(n => n.target.join(' ') + ': ' + n.failureSummary.split('\\n').slice(1).join(' ')),
  })),
}));
"""

ANNOUNCED_JS = """
const named = (id) => { const e = document.getElementById(id);
  return [e.getAttribute('role'), e.getAttribute('aria-label') || ''] };
return {
  live: ['Label1', 'status'].map(id => document.getElementById(id).getAttribute('aria-live')),
  pictures: [named('Picture1'), named('target')],
};
"""


def audit(browser, axe, state, in_help=False):
    browser.js(axe)
    if in_help:
        # The help page is a document of its own: axe audits it from inside.
        browser.driver.switch_to.frame(browser.driver.find_element("id", "help-page"))
        browser.js(axe)
        browser.driver.switch_to.default_content()
    found = browser.js(RUN_JS, TAGS)
    for violation in found["violations"]:
        ws.check(False, f"{state}: {violation['id']} ({violation['impact']}): {violation['help']}: {violation['nodes'][:3]}")
    print(
        f"{state}: {found['passes']} rules pass, {len(found['violations'])} violated;"
        f" left to a person: {', '.join(found['incomplete']) or 'none'}"
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    ws.add_engine_argument(parser)
    args, _ = parser.parse_known_args()
    axe_file = os.path.join(args.node or "", "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(axe_file):
        raise SystemExit(f"axe-core is needed: npm ci in {args.node}")
    with open(axe_file, encoding="utf-8") as f:
        axe = f.read()
    version = axe.split("axe v", 1)[1].split()[0] if "axe v" in axe else "?"

    with ws.page_session(args.engine, args.web, node=args.node) as (browser, server):
        from selenium.webdriver.common.keys import Keys

        browser.open(server.url)
        print(f"{args.engine}: axe-core {version}, rules tagged {', '.join(TAGS)}")
        audit(browser, axe, "the page before START")
        ws.click_menu(browser, "game", "START")
        ws.press_and_wait(browser, 1)
        audit(browser, axe, "the page with a lesson")

        ws.click_menu(browser, "MONDAI", "RENSHU1")
        browser.wait_for("return window.strativaProbe.call('exercise_active') === 1", 30, "the exercise")
        ws.wait_idle(browser)
        audit(browser, axe, "the exercise window open")
        browser.js("document.getElementById('exercise-close').click()")
        browser.js("const yes = document.getElementById('confirm-yes'); if (yes.closest('dialog').open) yes.click();")

        ws.click_menu(browser, "HELP", "YOUGO")
        browser.driver.switch_to.active_element.send_keys(Keys.F1)
        browser.wait_for("return document.getElementById('help-title').textContent.includes('用語解説')", 10, "the help")
        browser.wait_for(
            "return document.getElementById('help-page').contentDocument.readyState === 'complete'", 10, "the help page"
        )
        audit(browser, axe, "the help viewer open", in_help=True)
        browser.js("document.querySelector('#helpViewer .close').click(); document.querySelector('#Form3 .close').click()")

        ws.click_menu(browser, "game", "START")
        ws.press_and_wait(browser, 2)
        browser.driver.find_element("id", "Command2").click()
        browser.wait_for("return document.getElementById('caution').open", 5, "the caution box")
        audit(browser, axe, "a caution box open")
        browser.driver.find_element("id", "caution-ok").click()

        announced = browser.js(ANNOUNCED_JS)
        ws.check(announced["live"] == ["polite", "polite"], f"the explanation and the status are announced {announced['live']}")
        for role, label in announced["pictures"]:
            ws.check(role == "img" and label, f"a picture is described as {role!r} {label!r}")
        errors = browser.console_errors()
        ws.check(errors == [], f"the console reported {errors[:5]}")
    return ws.outcome(f"no WCAG 2.2 A or AA rule is violated in {args.engine}")


if __name__ == "__main__":
    sys.exit(main())
