# SPDX-License-Identifier: Zlib
"""The reports of a grading: results.json (one record per submission and test, and one per
submission with its build and its points), one Gradescope results.json per submission, and a
static HTML page with, for every test that failed, the reference's and the submission's
pictures side by side, a picture of what differs, and the transcripts' diff.
"""

import html
import json
import os
from urllib.parse import quote

FORMAT = 1


def write_json(path, data):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")
    os.replace(temporary, path)


def gradescope(submission, records):
    """Gradescope's results.json for one submission: its score, and each test's."""
    tests = []
    for r in records:
        tests.append({
            "name": r["test"],
            "score": r["points"],
            "max_score": r["max_points"],
            "status": "passed" if r["status"] == "passed" else "failed",
            "output": "\n".join(r["reasons"]) if r["reasons"] else "passed",
            "visibility": "visible",
        })
    output = f"{submission['points']:g} of {submission['max_points']:g} points"
    if submission["build"]["reasons"]:
        output += "\n" + "\n".join(submission["build"]["reasons"])
    return {
        "score": submission["points"],
        "execution_time": round(submission["build"]["wall"] + sum(r["wall"] or 0 for r in records)),
        "output": output,
        "visibility": "visible",
        "stdout_visibility": "hidden",
        "tests": tests,
    }


def write_all(folder, results):
    """results.json, gradescope/NAME/results.json and report.html in folder."""
    write_json(os.path.join(folder, "results.json"), results)
    by_name = {}
    for r in results["records"]:
        by_name.setdefault(r["submission"], []).append(r)
    for submission in results["submissions"]:
        target = os.path.join(folder, "gradescope", submission["name"])
        os.makedirs(target, exist_ok=True)
        write_json(os.path.join(target, "results.json"),
                   gradescope(submission, by_name.get(submission["name"], [])))
    write_html(os.path.join(folder, "report.html"), results)


STYLE = """
body { font: 15px/1.4 sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
.passed { background: #e4f5e4; } .failed, .crashed, .timed-out, .not-built { background: #fbe3e3; }
.pictures { display: flex; gap: 1em; flex-wrap: wrap; }
.pictures figure { margin: 0; } .pictures img { border: 1px solid #999; image-rendering: pixelated; max-width: 30em; }
pre { background: #f6f6f6; padding: 0.5em; overflow-x: auto; max-height: 30em; }
.del { color: #a00; } .add { color: #060; }
"""


def write_html(path, results):
    e = html.escape
    tests = [t["name"] for t in results["tests"]]
    by_key = {(r["submission"], r["test"]): r for r in results["records"]}
    out = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
           f"<title>{e(results['assignment'])}: grading report</title><style>{STYLE}</style></head><body>",
           f"<h1>{e(results['assignment'])}</h1>",
           f"<p>{len(results['submissions'])} submissions, {len(tests)} tests, "
           f"{results['max_points']:g} points. "
           + ("Runs were sealed." if results["sealed"] else "<strong>Runs were not sealed.</strong>") + "</p>",
           "<table><tr><th>submission</th><th>points</th>" + "".join(f"<th>{e(t)}</th>" for t in tests) + "</tr>"]
    for s in results["submissions"]:
        cells = []
        for t in tests:
            r = by_key.get((s["name"], t))
            status = r["status"] if r else "not-built"
            link = f'<a href="#{e(_anchor(s["name"], t))}">{e(status)}</a>' if r and status != "passed" else e(status)
            cells.append(f'<td class="{e(status)}">{link}</td>')
        out.append(f"<tr><td>{e(s['name'])}</td><td>{s['points']:g} / {s['max_points']:g}</td>{''.join(cells)}</tr>")
    out.append("</table>")
    for s in results["submissions"]:
        failing = [by_key[(s["name"], t)] for t in tests
                   if (s["name"], t) in by_key and by_key[(s["name"], t)]["status"] != "passed"]
        if not failing and not s["build"]["reasons"]:
            continue
        out.append(f"<h2>{e(s['name'])}: {s['points']:g} of {s['max_points']:g} points</h2>")
        for reason in s["build"]["reasons"]:
            out.append(f"<p>{e(reason)} (<a href=\"{e(quote(s['build']['log']))}\">build log</a>)</p>")
        for r in failing:
            out.append(f'<h3 id="{e(_anchor(s["name"], r["test"]))}">{e(r["test"])}: {e(r["status"])}</h3>')
            out.append("<ul>" + "".join(f"<li>{e(x)}</li>" for x in r["reasons"]) + "</ul>")
            shown = r.get("picture")
            if shown:
                figures = []
                for label, key in (("reference", "reference"), ("submission", "submission"), ("difference", "difference")):
                    if shown.get(key):
                        figures.append(f'<figure><img src="{e(quote(shown[key]))}" alt="{label}">'
                                       f"<figcaption>{label}: {e(shown['what'])}</figcaption></figure>")
                out.append('<div class="pictures">' + "".join(figures) + "</div>")
            if r.get("transcript_diff"):
                lines = []
                for line in r["transcript_diff"]:
                    kind = "del" if line.startswith("-") else "add" if line.startswith("+") else ""
                    lines.append(f'<span class="{kind}">{e(line)}</span>' if kind else e(line))
                out.append("<pre>" + "\n".join(lines) + "</pre>")
            if r.get("transcript"):
                out.append(f'<p><a href="{e(quote(r["transcript"]))}">transcript</a></p>')
    out.append("</body></html>")
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(temporary, path)


def _anchor(submission, test):
    return f"{submission}--{test}".replace(" ", "-")
