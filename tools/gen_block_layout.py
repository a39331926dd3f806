#!/usr/bin/env python3
"""Writes resources/app/__block_layout.xml, the editor layouts of every block
type but the amp (whose layouts are the four __amp_layout*.xml documents).

The document is assembled in block type order from two sources:
  tools/layouts/<Type>.xml        a hand-written "EditorControls" element that
                                  stands for the type as it is (the rich
                                  pages: Global, Cab, Reverb, Delay, Drive ...);
  the parameter name tables       (tools/data/param_names.tsv) for every other
                                  type: one plain variant whose pages lay the
                                  type's parameters out in rows of knobs,
                                  drop-downs and toggles, with the type's
                                  bypass, scene-ignore and kill-dry buttons
                                  and its mixer (mix, level, balance).
  tools/layouts/<Type>.extra.xml  hand-written "EffectVariant" elements added
                                  after the plain variant of a type (dialogs
                                  that take their controls from the layout).

The output is committed. Run it again after editing a fragment or a name
table:  python3 tools/gen_block_layout.py
It checks that every parameter name it writes is in the type's table.
"""

import os
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")
FRAGMENTS = os.path.join(ROOT, "tools", "layouts")
OUT = os.path.join(ROOT, "resources", "app", "__block_layout.xml")

# Types without an editor of their own: no parameters (Tuner, Shunt), or a
# view of its own (Performance). The Amp lives in the amp documents.
SKIPPED = {4, 6, 10, 58}

COLUMNS = 8          # controls per row
ROWS_PER_PAGE = 3
MAX_PAGES = 10       # the block editor shows ten page numbers

ACRONYMS = {"LFO", "EQ", "ADSR", "CS", "PK", "PPK", "MIDI", "USB", "AES", "IR", "PC", "CC", "VU",
            "Q", "BPM", "RMS", "HP", "LP", "HPF", "LPF", "PD", "ND", "DC", "FX", "VCF", "RTA", "NAM"}
WORDS = {
    "LOCUT": "Low Cut", "LOWCUT": "Low Cut", "HICUT": "High Cut", "HIGHCUT": "High Cut",
    "FREQ": "Freq", "BYPASSMODE": "Bypass Mode", "GLOBALMIX": "Global Mix",
    "INPUTSELECT": "Input Select", "INPUTSEL": "Input Select", "SCENEIGNORE": "Ignore Scene",
    "KILLDRY": "Kill Dry", "FEEDBACK": "Feedback", "FDBK": "Feedback", "BAL": "Balance",
    "PAN": "Balance", "TEMPO": "Tempo", "THRESH": "Threshold", "ATTACK": "Attack",
    "RELEASE": "Release", "INGAIN": "Input Gain", "MASTERLVL": "Master Level",
    "GAINMONITOR": "Gain Reduction", "NUMTAPS": "Taps", "SUBDIV": "Subdivision",
}


# Page plans: a type's parameters grouped into named pages by symbol, in this
# order (each group may take several pages); the first matching group takes a
# parameter. A group may name its own page layout and style.
PLANS = {
    "Controllers": [
        ("LFO", r"_LFO"), ("ADSR", r"_ADSR"), ("Envelope", r"_ENV"),
        ("Manual", r"_MANUAL|_TEMPO|_PITCH"),
        # Shown by the sequencer dialog: the 32 steps on the page layout's
        # grid, the other controls at exact positions.
        ("Sequencer", r"_SEQ", "SEQUENCER_DIALOG", "sequencer"),
        ("Scene Values", r"_SCENE\d_VAL"), ("Scene Switches", r"_SCENE\d_CS"),
    ],
    "Modifier": [("Modifier", r".", "MODIFIER_DIALOG")],
}


def fail(message):
    sys.stderr.write("gen_block_layout: %s\n" % message)
    sys.exit(1)


def data_lines(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                yield line.split("\t")


def read_block_types():
    types = []
    for cols in data_lines("block_types.tsv"):
        number = int(cols[0])
        if number == 0:
            continue

        def column(i):
            return None if cols[i] == "-" else int(cols[i])

        types.append({"id": number, "name": cols[1], "variant": column(5), "bypassMode": column(6),
                      "bypass": column(7), "mix": column(8), "globalMix": column(9)})
    return types


def read_param_tables():
    tables = {}
    current = None
    for cols in data_lines("param_names.tsv"):
        if cols[0] == "table":
            current = []
            for t in cols[1].split(","):
                tables[int(t)] = current
        else:
            current.append((int(cols[0]), cols[1]))
    return tables


def label_of(symbol):
    parts = symbol.split("_")[1:] or [symbol]
    words = []
    for part in parts:
        if part in WORDS:
            words.append(WORDS[part])
            continue
        match = re.match(r"^([A-Z]+?)(\d+)$", part)
        stem, number = (match.group(1), match.group(2)) if match else (part, "")
        stem = stem if stem in ACRONYMS else stem.capitalize()
        words.append(stem + (" " + number if number else ""))
    return " ".join(words)


def kind_of(symbol):
    if re.search(r"(VUL|VUR|_VU\d?|VUMETER)$", symbol):
        return "meterVuVert"
    if re.search(r"(GAINMONITOR|GAINMON\d*|_METER)$", symbol):
        return "meterGainVert"
    if re.search(r"(TYPE\d*|MODE|SOURCE|SELECT|INPUTSEL|ORDER|SHAPE|CHANNEL|CHAN|QUANTIZE|BANK\d*|"
                 r"NUMBANDS|WINDOW|CLIPTYPE|CMD_TYPE|_CONFIG|_STEREO|INPUTMODE|TAPER)$", symbol):
        return "dropdown1"
    if re.search(r"(MUTE\d*|FREEZE|REVERSE|INVERT|ENABLE|EQON|RETRIG|RUN|_ON|SOLO|HALF|ONCE)$", symbol):
        return "toggle"
    return "knob"


def is_mixer(symbol):
    return re.match(r"^[A-Z0-9]+_(LEVEL|PAN|BAL)$", symbol) is not None


def control(kind, name, param, indent, extra=""):
    return "%s<EditorControl type=%s name=%s parameterName=%s%s/>" % (
        indent, quoteattr(kind), quoteattr(name), quoteattr(param), extra)


def plain_editor(block, rows):
    """One plain variant for a block type from its name table."""
    by_id = {}
    for pid, name in rows:
        by_id.setdefault(pid, name)

    special = {block[k] for k in ("bypass", "bypassMode", "mix", "globalMix") if block[k] is not None}
    page_controls, mixer, params = [], [], []

    if block["bypass"] is not None:
        page_controls.append(("btnBypass", "Bypass", by_id[block["bypass"]]))

    seen = set()
    for pid, name in rows:
        if name in seen or pid >= 0xFF00 or name.endswith("_BEGIN"):
            continue
        seen.add(name)
        if pid in special:
            continue
        if name.endswith("SCENEIGNORE"):
            page_controls.append(("btnIgnoreScene", "Ignore Scene", name))
        elif name.endswith("KILLDRY"):
            page_controls.append(("btnKillDry", "Kill Dry", name))
        elif is_mixer(name):
            mixer.append(("knob", label_of(name), name))
        else:
            params.append((kind_of(name), label_of(name), name))

    if block["mix"] is not None:
        mixer.insert(0, ("knob", "Mix", by_id[block["mix"]]))
    knobs = len(mixer)
    if block["bypassMode"] is not None:
        mixer.append(("dropdown1", "Bypass Mode", by_id[block["bypassMode"]]))
    if block["globalMix"] is not None:
        mixer.append(("toggle", "Global Mix", by_id[block["globalMix"]]))

    if knobs == 0:
        # No mixer on the page: its switches join the page's own controls.
        page_controls += mixer
        mixer = []
    mixer_layout = "LAYOUT_MIXER%d" % min(3, knobs)
    per_page = COLUMNS * ROWS_PER_PAGE

    # (title, layout, style, parameters) of every page
    pages = []
    plan = PLANS.get(block["name"])
    if plan is None:
        chunks = [params[i:i + per_page] for i in range(0, len(params), per_page)] or [[]]
        for number, chunk in enumerate(chunks):
            title = "Main" if number == 0 else ("Advanced" if number == 1 else "Advanced %d" % number)
            pages.append((title, mixer_layout, "rows", chunk))
    else:
        groups = [[] for _ in plan]
        for param in params:
            for i, group in enumerate(plan):
                if re.search(group[1], param[2]):
                    groups[i].append(param)
                    break
            else:
                fail("%s: %s fits no page of the plan" % (block["name"], param[2]))
        for group, members in zip(plan, groups):
            layout = group[2] if len(group) > 2 else mixer_layout
            style = group[3] if len(group) > 3 else "rows"
            if style != "rows":
                pages.append((group[0], layout, style, members))
                continue
            for n, i in enumerate(range(0, len(members), per_page)):
                title = group[0] if n == 0 else "%s %d" % (group[0], n + 1)
                pages.append((title, layout, style, members[i:i + per_page]))

    if len(pages) > MAX_PAGES:
        fail("%s: %d parameters need more than %d pages" % (block["name"], len(params), MAX_PAGES))

    listed = ""
    if block["variant"] is not None and block["variant"] in by_id:
        listed = " parameters=%s" % quoteattr(by_id[block["variant"]])

    out = ['    <EditorControls name=%s%s>' % (quoteattr(block["name"]), listed),
           '      <EffectVariants>',
           '        <EffectVariant name=%s>' % quoteattr(block["name"])]
    for number, (title, layout, style, chunk) in enumerate(pages):
        out.append('          <Page name=%s pageNum="%d" layout="%s">' % (quoteattr(title), number, layout))
        for kind, name, param in page_controls:
            out.append(control(kind, name, param, "            "))
        if style == "sequencer":
            steps = [p for p in chunk if re.search(r"_SEQ\d+$", p[2])]
            others = [p for p in chunk if p not in steps]
            for i, (kind, name, param) in enumerate(others):
                out.append(control(kind, name, param, "            ",
                                   ' positionExact="%d,%d"' % (10 + 120 * i, 330)))
            out.append('            <Parameters>')
            out.append('              <Row>')
            for i, (kind, name, param) in enumerate(steps):
                out.append(control("slider", str(i + 1), param, "                "))
            out.append('              </Row>')
            out.append('            </Parameters>')
            out.append('          </Page>')
            continue
        out.append('            <Parameters>')
        for r in range(0, len(chunk), COLUMNS):
            out.append('              <Row>')
            for kind, name, param in chunk[r:r + COLUMNS]:
                out.append(control(kind, name, param, "                "))
            out.append('              </Row>')
        out.append('            </Parameters>')
        if mixer and layout.startswith("LAYOUT_MIXER") and layout != "LAYOUT_MIXER0":
            out.append('            <Mixer>')
            out.append('              <Row>')
            for kind, name, param in mixer[:knobs]:
                out.append(control(kind, name, param, "                "))
            out.append('              </Row>')
            if len(mixer) > knobs:
                out.append('              <Row>')
                for kind, name, param in mixer[knobs:]:
                    out.append(control(kind, name, param, "                "))
                out.append('              </Row>')
            out.append('            </Mixer>')
        out.append('          </Page>')
    out.append('        </EffectVariant>')
    return out


def read_fragment(name):
    path = os.path.join(FRAGMENTS, name)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read().rstrip("\n").split("\n")


def check_names(lines, tables, type_ids):
    """Every parameter name in the output must be in the table of its type.
    Names under an "effectName" of another type are checked by the tests."""
    for line in lines:
        if "effectName=" in line:
            continue
        for attr in ("parameterName", "secondaryParameterName", "modifierName", "controllingParamName"):
            for value in re.findall(r'\b%s="([^"]*)"' % attr, line):
                if not any(value == n for t in type_ids for _, n in tables.get(t, [])):
                    fail("unknown parameter %s in: %s" % (value, line.strip()))


def main():
    blocks = read_block_types()
    tables = read_param_tables()

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- The editor layouts of every block type but the amp. Written by',
           '     tools/gen_block_layout.py from the hand-written fragments in tools/layouts/',
           '     and the parameter name tables: edit those, then run the script. -->',
           '<CONFIG name="Tarqon-Edit III" version="1" revision="1">',
           '  <Device model="16" majorVersion="3" minorVersion="0"/>',
           '  <ModifierAssignment/>',
           '  <EffectLayouts>']

    written = set()
    for block in blocks:
        if block["id"] in SKIPPED or block["name"] in written:
            continue
        written.add(block["name"])
        type_ids = [b["id"] for b in blocks if b["name"] == block["name"]]

        lines = read_fragment(block["name"] + ".xml")
        if lines is None:
            rows = tables.get(block["id"])
            if not rows:
                fail("%s has no parameter table and no fragment" % block["name"])
            lines = plain_editor(block, rows)
            extra = read_fragment(block["name"] + ".extra.xml")
            if extra:
                lines += extra
            lines += ['      </EffectVariants>', '    </EditorControls>']
        check_names(lines, tables, type_ids)
        out += lines

    out += ['  </EffectLayouts>', '</CONFIG>', '']
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
