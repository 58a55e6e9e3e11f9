#!/usr/bin/env python3
"""The catalogue of translations (i18n/ljlab_xx.ts) and what is made from it.

  markers --texts FILE --site DIR -o OUT   the tables' markers (from ljlab-texts) and the page's
                                           tr('Context', 'text') calls and data-tr elements, as
                                           one file lupdate reads
  update  --lupdate EXE --markers FILE --sources DIR... --ts TS...
                                           brings the .ts files up to date with the code
  check   (the same options)               fails on a text without an entry, a missing or stale
                                           translation, or placeholders that differ
  json    TS... -o DIR                     each language as ljlab_xx.json for the page
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RIGHT_TO_LEFT = {"ar", "fa", "he", "ur"}

# tr('Context', 'text') or tr('Context', 'text', 'name') in the page's scripts (trNoop marks a
# text translated later), the text one literal or several joined by +, a note in a //: comment
# on the line above.
JS_CALL = re.compile(r"""\btr(?:Noop)?\(\s*'([A-Za-z]+)'\s*,\s*""")
JS_LITERAL = re.compile(r"""\s*(?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")\s*""")
JS_NAME = re.compile(r"""\s*,\s*'([^']*)'\s*\)""")
# <tag data-tr="Context">text</tag> (or data-tr-label="Context" for aria-label) in its pages.
HTML_TEXT = re.compile(r"""data-tr="([A-Za-z]+)"[^>]*>([^<]+)<""")
HTML_LABEL = re.compile(r"""aria-label="([^"]+)"[^>]*data-tr-label="([A-Za-z]+)"|"""
                        r"""data-tr-label="([A-Za-z]+)"[^>]*aria-label="([^"]+)\"""")


def js_calls(text):
    """The (context, text, name, note) of every tr() call in a script."""
    for call in JS_CALL.finditer(text):
        at, pieces = call.end(), []
        while True:
            literal = JS_LITERAL.match(text, at)
            if not literal:
                break
            piece = literal.group(1) if literal.group(1) is not None else literal.group(2)
            pieces.append(re.sub(r"\\(.)", r"\1", piece))
            at = literal.end()
            if not text.startswith("+", at):
                break
            at += 1
        if not pieces:
            continue
        name = JS_NAME.match(text, at)
        line_start = text.rfind("\n", 0, call.start())
        above = text[text.rfind("\n", 0, max(line_start, 0)) + 1:line_start].strip()
        note = above[3:].strip() if above.startswith("//:") else ""
        yield call.group(1), "".join(pieces), name.group(1) if name else "", note


def c_quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def page_markers(site):
    out = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith(".js"):
            out.extend(js_calls(open(path, encoding="utf-8").read()))
        elif name.endswith(".html"):
            text = open(path, encoding="utf-8").read()
            for m in HTML_TEXT.finditer(text):
                out.append((m.group(1), html.unescape(m.group(2).strip()), "", ""))
            for m in HTML_LABEL.finditer(text):
                if m.group(1):
                    label, context = m.group(1), m.group(2)
                else:
                    label, context = m.group(4), m.group(3)
                note = "A screen reader's name of a part of the page."
                out.append((context, html.unescape(label), "", note))
    return out


def write_markers(args):
    text = open(args.texts, encoding="utf-8").read()
    seen = set()
    lines = [text.rstrip("\n"), "// The page's texts, from its scripts and pages."]
    for context, source, name, note in page_markers(args.site):
        if (context, source, name) in seen:
            continue
        seen.add((context, source, name))
        if note:
            lines.append("//: " + note)
        quoted = (c_quoted(context), c_quoted(source), c_quoted(name))
        lines.append("QT_TRANSLATE_NOOP3(%s, %s, %s);" % quoted)
    new = "\n".join(lines) + "\n"
    if not os.path.exists(args.output) or open(args.output, encoding="utf-8").read() != new:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(new)


def run_lupdate(args, ts_files):
    command = [args.lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h",
               *args.sources, args.markers, "-ts", *ts_files]
    subprocess.run(command, check=True)


PLACEHOLDER = re.compile(r"%\d|\{[a-z]+\}")


def problems(ts_path):
    found = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        cname = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            name = message.findtext("comment") or ""
            where = "%s %r%s" % (cname, source[:60], " (" + name + ")" if name else "")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("vanished", "obsolete"):
                found.append("stale: " + where)
            elif kind == "unfinished" or not (translation.text or "").strip():
                found.append("missing: " + where)
            elif sorted(PLACEHOLDER.findall(source)) != sorted(
                    PLACEHOLDER.findall(translation.text)):
                found.append("placeholders differ: " + where)
    return found


def check(args):
    failed = False
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for ts in args.ts:
            copy = os.path.join(work, os.path.basename(ts))
            shutil.copy(ts, copy)
            copies.append(copy)
        run_lupdate(args, copies)
        for ts, copy in zip(args.ts, copies):
            found = problems(copy)
            count = len(ET.parse(copy).getroot().findall(".//message"))
            print("%s: %d entries, %d problems" % (os.path.basename(ts), count, len(found)))
            for p in found:
                print("  " + p)
            failed = failed or bool(found)
    return 1 if failed else 0


def write_json(args):
    os.makedirs(args.output, exist_ok=True)
    names = {"en": "English"}
    for ts in args.ts:
        root = ET.parse(ts).getroot()
        language = root.get("language").split("_")[0]
        texts = {}
        for context in root.iter("context"):
            entries = texts.setdefault(context.findtext("name"), {})
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is None or translation.get("type") or not translation.text:
                    continue
                source = message.findtext("source")
                name = message.findtext("comment")
                entries[name + "\u0004" + source if name else source] = translation.text
        names[language] = texts.get("Page", {}).get("English", language)
        direction = "rtl" if language in RIGHT_TO_LEFT else "ltr"
        page = {"lang": language, "dir": direction, "texts": texts}
        out = os.path.join(args.output, "ljlab_%s.json" % language)
        with open(out, "w", encoding="utf-8") as f:
            json.dump(page, f, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    with open(os.path.join(args.output, "languages.json"), "w", encoding="utf-8") as f:
        json.dump(names, f, ensure_ascii=False, sort_keys=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("markers")
    m.add_argument("--texts", required=True)
    m.add_argument("--site", required=True)
    m.add_argument("-o", "--output", required=True)
    for name in ("update", "check"):
        p = sub.add_parser(name)
        p.add_argument("--lupdate", required=True)
        p.add_argument("--markers", required=True)
        p.add_argument("--sources", nargs="+", required=True)
        p.add_argument("--ts", nargs="+", required=True)
    j = sub.add_parser("json")
    j.add_argument("ts", nargs="+")
    j.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    if args.command == "markers":
        write_markers(args)
    elif args.command == "update":
        run_lupdate(args, args.ts)
    elif args.command == "check":
        return check(args)
    else:
        write_json(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
