#!/usr/bin/env python3
"""Writes resources/app/__block_layout.xml, the editor layouts of every block
type but the amp (whose layouts are the four __amp_layout*.xml documents).

The document is assembled in block type order from these sources:
  tools/layouts/<Type>.xml        a hand-written "EditorControls" element that
                                  stands for the type as it is (the rich
                                  pages: Global, Cab, Reverb, Delay, Drive,
                                  Chorus, Flanger, Parametric EQ, Multi Delay,
                                  Pitch, Input, Output, Scene MIDI ...;
                                  Input1/Instr takes Input.xml);
  the parameter name tables       (tools/data/param_names.tsv) for every other
                                  type: one plain variant whose pages lay the
                                  type's parameters out in rows of knobs,
                                  drop-downs and toggles, with the type's
                                  bypass, scene-ignore and kill-dry buttons
                                  and its mixer (mix, level, balance; bypass
                                  mode and global mix below them).
  tools/layouts/<Type>.<Group>.xml hand-written "Page" elements that stand for
                                  one group of a type's page plan (PLANS);
                                  their page numbers are filled in here.
  tools/layouts/<Type>.extra.xml  hand-written "EffectVariant" elements added
                                  after the plain variant of a type (dialogs
                                  that take their controls from the layout).

Which widget a generated control gets follows what the unit says of the
parameter, as the simulated unit describes it (sim/SimParamRules.cpp, read
here: the type's own columns, the model's tempo, high-cut and centred lists
in src/model/EffectIdentifiers.cpp, the rule table over names and the
hand-written definitions): a list becomes a drop-down, a switch a toggle,
everything else a knob (meters stay meters). Only parameters the unit
defines are laid out: ids below the type's parameter count, under the first
name the table gives the id; graph markers and spare slots are left out.

Page grid: eight columns on pages with a mixer, ten without one, three rows;
the mixer takes up to three columns (LAYOUT_MIXER1..3) and two rows. A
drop-down takes two cells (it is wider than a column), vertical meters stand
at the left of the first row and take their columns on all three rows (they
are taller than two rows); narrow pages (one drop-down a column) spread
their columns wider than the grid with offsets, the global mix toggle moves
right of the bypass mode drop-down, and the sequencer dialog's controls keep
their widths apart, so that no control reaches into another. Labels are split into words from a small
vocabulary and broken over two lines when long; drop-down and meter captions
hold one line, and long drop-down names take the wide drop-down.

The output is committed. Run it again after editing a fragment, a name table
or the simulated unit's rules:  python3 tools/gen_block_layout.py
It refuses to write a document in which a page would hold a control whose
parameter the simulated unit does not define: every parameter a control
shows, hand-written or generated, must be one the unit defines for the
control's type (the page's, or the one its "effectName" names), or one of
the type's page-only identifiers (ids from the type's parameter count up,
which the page handles itself: pickers, name labels, test buttons) on a
button, label or readout (ids from 0xFF00 up on any kind); the parameters a
control refers to beside it (second, modifier, controlling, locking, graph
markers) and the listed ones must be defined. It also refuses two controls
on one spot of a page (one cell of the parameter or mixer rows, one exact
position or table row) that can be shown together. The tests
(BlockLayoutPages) check every page the editor can show against the
simulated unit: widget kinds, bypass button and mixer, shared grid cells,
overlapping control rectangles at the scales 1.0 and 1.5, the ten tabs.
"""

import os
import re
import sys
from xml.etree import ElementTree
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")
FRAGMENTS = os.path.join(ROOT, "tools", "layouts")
OUT = os.path.join(ROOT, "resources", "app", "__block_layout.xml")

# Types without an editor of their own: no parameters (Tuner, Shunt), or a
# view of its own (Performance). The Amp lives in the amp documents.
SKIPPED = {4, 6, 10, 58}

# Types that share another type's hand-written layout: the first input has a
# name of its own but the same parameters as the others.
SHARED_FRAGMENTS = {"Input1/Instr": "Input"}

SIM_RULES = os.path.join(ROOT, "sim", "SimParamRules.cpp")
MODEL_IDS = os.path.join(ROOT, "src", "model", "EffectIdentifiers.cpp")

COLUMNS = 8          # controls per row on a page with a mixer
COLUMNS_NO_MIXER = 10
ROWS_PER_PAGE = 3
MAX_PAGES = 10       # the block editor shows ten page numbers
LONG_LABEL = 12      # longer labels are broken over two lines
FOOT_CONTROLLER_TYPES = {56, 57}  # the unit holds plain numbers there
# Widths of the controls generated pages place (the skin's GenericControls),
# where they do not fit a grid cell of GRID_PITCH.
GRID_PITCH = 90
WIDTHS = {"knob": 84, "toggle": 84, "dropdown1": 120, "btnRectangle": 150}
# Narrow pages (one drop-down a column) spread their columns this far apart
# instead; a row of them must fit the field (1030 wide, 12 from the left).
NARROW_PITCH = 125
FIELD_WIDTH = 1030
# The sequencer dialog's controls stand in one line below the steps, at
# least this far apart, and wider controls keep this gap to the next.
SEQUENCER_PITCH = 120
SEQUENCER_GAP = 16

# Mixer controls wider than the mixer's column pitch (84): the controls to
# their right in the row move right by this much (the width past the pitch
# and a small gap), so that the bypass mode drop-down (100 wide) leaves the
# global mix toggle beside it alone.
MIXER_OVERHANG = {"dropdownCompact": 20}

# Label words: the parts of a parameter name are split into these words
# (longest first), each shown as given here; what no word matches is shown
# capitalised.
ACRONYMS = {"LFO", "EQ", "ADSR", "CS", "PK", "PPK", "MIDI", "USB", "AES", "IR", "PC", "CC", "VU",
            "Q", "BPM", "RMS", "HP", "LP", "HPF", "LPF", "PD", "ND", "DC", "FX", "VCF", "RTA", "NAM",
            "LF", "HF", "VCO", "VCR", "L", "R", "C", "LR", "RL", "SVF", "BQ", "AP", "MLF", "EVF"}
WORDS = {
    "LOCUT": "Low Cut", "LOWCUT": "Low Cut", "HICUT": "High Cut", "HIGHCUT": "High Cut",
    "BYPASSMODE": "Bypass Mode", "GLOBALMIX": "Global Mix", "INPUTSELECT": "Input Select",
    "INPUTSEL": "Input Select", "SCENEIGNORE": "Ignore Scene", "KILLDRY": "Kill Dry",
    "FDBK": "Feedback", "BAL": "Balance", "THRESH": "Threshold", "INGAIN": "Input Gain",
    "MASTERLVL": "Master Level", "GAINMONITOR": "Gain Reduction", "GAINMON": "Gain Reduction",
    "NUMTAPS": "Taps", "SUBDIV": "Subdivision", "PEAKRMS": "Detector", "MSTR": "Master",
    "LVL": "Level", "ATTEN": "Attenuation", "SENS": "Sensitivity", "FLT": "Filter",
    "PREDLY": "Predelay", "XFADE": "Crossfade", "XOVER": "Crossover", "DLINES": "Delay Lines",
    "VAL": "Value", "REV": "Reverse", "RETRIG": "Retrigger", "POS": "Position", "RES": "Resonance",
    "EMPH": "Emphasis", "DIFF": "Diffusion", "FREQ": "Freq", "DTN": "Detune", "TEMPOTOUSE": "Tempo Source",
    "EQON": "EQ On", "ONOFF": "On", "HI": "High", "LO": "Low", "QTY": "Count", "NUM": "Number",
    "INPDIFF": "Input Diffusion", "SPARE": "Spare", "DRATE": "D Rate", "DDEPTH": "D Depth",
    "TIMEM": "Time M", "TEMPOR": "Tempo R", "ENDPT": "End Point", "STARTPT": "Start Point",
    "MIDPT": "Mid Point", "CTRL": "Control", "CTRLID": "Control ID", "UCTRL": "User Control",
    "CLIPYPE": "Clip Type", "FMIN": "Freq Min", "FMAX": "Freq Max", "TMIN": "Time Min",
    "TMAX": "Time Max", "FSTART": "Freq Start", "FSTOP": "Freq Stop", "DETMON": "Detector Monitor",
    "MICDIST": "Mic Distance", "ANCHANNEL": "Analyzer Channel", "ANSOURCE": "Analyzer Source",
    "APORDER": "All-Pass Order", "FBKSEND": "Feedback Send", "FBKRET": "Feedback Return",
    "FBTAP": "Feedback Tap", "FBTYPE": "Feedback Type", "CSHIFT": "Shift", "EVFQ": "EVF Q",
    "HPMIX": "HP Mix", "MDELAY": "M Delay", "MFDBK": "M Feedback", "MPAN": "M Pan", "MLEVEL": "M Level",
    "RLEVEL": "R Level", "RDECAY": "R Decay", "STEMPO": "S Tempo", "DTEMPO": "D Tempo",
    "RTEMPO": "Rhythm Tempo", "INTENS": "Intensity", "NUMDLINES": "Delay Lines", "NUMBANDS": "Bands",
    "NUMSTEPS": "Steps", "NUMREPEATS": "Repeats", "NUMSPRINGS": "Springs", "MSG": "Message",
}
VOCABULARY = sorted({
    "ACCUMULATE", "ALL", "ALPHA", "AMOUNT", "AMP", "ARP", "ATTACK", "AUTO", "BAND", "BANK", "BASE",
    "BASS", "BETA", "BIAS", "BIT", "BOTH", "BRIGHT", "CAB", "CAP", "CAPTURE", "CENTER", "CHANNEL",
    "CHAN", "CHORD", "CLIP", "COARSE", "COMB", "COMP", "COMPANDER", "COMPANSION", "CORRECT", "CURVE",
    "CUSTOM", "DAMPING", "DECAY", "DECONV", "DELAY", "DENSITY", "DEPTH", "DETECT", "DETUNE",
    "DIFFUSE", "DIFFUSION", "DIRECTION", "DISPERSION", "DRIVE", "DRY", "DUB", "DUCKING", "DUTY",
    "DYNAMICS", "EARLY", "EFFECT", "EMPHASIS", "END", "ENGAGE", "ENV", "EXPORT", "FEED", "FEEDBACK",
    "FILTER", "FINE", "FOCUS", "FORMANT", "FREEZE", "GAIN", "GLIDE", "GRID", "HALF", "HARM", "HIGH",
    "HILITE", "HOLD", "HYSTERESIS", "IN", "INPUT", "INTENS", "KEY", "KNEE", "LABEL", "LEARN",
    "LENGTH", "LEVEL", "LIGHT", "LINES", "LOC", "LOW", "MANUAL", "MASTER", "MATCH", "MAX", "MID",
    "MIN", "MIX", "MOD", "MODE", "MODEL", "MON", "MONITOR", "MULT", "MUTE", "NAME", "NORM", "NOTE",
    "NOTES", "OFF", "OFFSET", "ON", "ONCE", "OPERATION", "ORDER", "OUT", "OVERSAMPLE", "PAN",
    "PARAM", "PHASE", "PICKER", "PITCH", "PLAY", "POLARITY", "PRESETS", "QUALITY", "QUANTIZE",
    "RANDOM", "RANGE", "RATE", "RATIO", "RECORD", "REF", "REFLEVEL", "RELEASE", "REPEATS", "RESAMPLE",
    "RESET", "RET", "REVERB", "REVERSE", "RING", "ROW", "RUN", "SCALE", "SCENE", "SEND", "SEQ",
    "SET", "SHAPE", "SHIFT", "SHIMMER", "SHUFFLE", "SIDECHAIN", "SIZE", "SLEW", "SLOPE", "SLOT",
    "SMOOTHING", "SOLO", "SOURCE", "SPLICE", "SPREAD", "SPRING", "SPRINGS", "STACK", "STAGES",
    "START", "STEP", "STEPS", "STEREO", "STOP", "STYLE", "SUSTAIN", "SWITCH", "TAP", "TARGET",
    "TEMPERAMENT", "TEMPO", "TEST", "THRU", "TIME", "CONTROL", "TAPER", "FORM", "PRE", "INTENSITY", "TIMER", "TO", "TONE", "TONIC", "TRACK", "TRACKING",
    "TREBLE", "TRIM", "TYPE", "USE", "USER", "VOICES", "WICKER", "WIDTH", "WINDOW", "ZERO",
} | set(WORDS) | ACRONYMS, key=len, reverse=True)


def word_text(word):
    if word in WORDS:
        return WORDS[word]
    if word in ACRONYMS:
        return word
    return word.capitalize()


def split_words(chunk):
    """The words of a chunk of capitals: the split of least cost, where an
    unmatched letter costs 1, a word 2 and a one-letter word 3 (so that a
    whole unknown word beats a scatter of short ones)."""
    best = [(0, [])] + [None] * len(chunk)
    for end in range(1, len(chunk) + 1):
        for start in range(end):
            if best[start] is None:
                continue
            piece = chunk[start:end]
            cost, words = best[start]
            if piece in VOCABULARY:
                candidate = (cost + (3 if len(piece) == 1 else 2), words + [word_text(piece)])
            elif words and words[-1].startswith("?"):
                # extends the unmatched run before it
                candidate = (cost + len(piece), words[:-1] + [words[-1] + piece])
            else:
                candidate = (cost + len(piece) + 2, words + ["?" + piece])
            if best[end] is None or candidate[0] < best[end][0]:
                best[end] = candidate
    return [w[1:].capitalize() if w.startswith("?") else w for w in best[len(chunk)][1]]


def label_of(symbol):
    parts = symbol.split("_")[1:] or [symbol]
    words = []
    for part in parts:
        if part in WORDS:
            words.append(WORDS[part])
            continue
        for chunk in re.findall(r"[A-Z]+|\d+", part):
            words += [chunk] if chunk.isdigit() else split_words(chunk)
    text = " ".join(words)
    if len(text) > LONG_LABEL and len(words) > 1:
        # break at the blank nearest the middle
        # at the blank nearest the middle that does not part a word from its number
        blanks = [i for i, c in enumerate(text) if c == " " and not text[i + 1].isdigit()]
        if blanks:
            middle = min(blanks, key=lambda i: abs(i - len(text) / 2))
            text = text[:middle] + "\n" + text[middle + 1:]
    return text


# ------------------------------------------------------------------ the unit

def read_source(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def read_pair_table(text, name):
    match = re.search(r"BlockTypeParamEntry %s\[\] =\s*\{(.*?)\};" % name, text, re.S)
    if match is None:
        fail("%s not found in %s" % (name, MODEL_IDS))
    return {(int(t), int(p)) for t, p in re.findall(r"\{ (\d+), (\d+) \}", match.group(1))}


RULE_KINDS = {"onOff": "onOff", "bypassMode": "list", "selector": "list", "inputSelect": "list",
              "integer": "integer", "channel": "integer"}
CONTINUOUS_RULES = {"level", "gain", "threshold", "time", "attack", "release", "decay", "shortDelay",
                    "lowCut", "highCut", "frequency", "rate", "mix", "depth", "feedback", "pan"}
TRAIT_KINDS = {"list": "list", "neutralList": "list", "bypassModes": "list", "tempoDivisions": "list",
               "slopes": "list", "controllerNumbers": "list",
               "onOff": "onOff", "integer": "integer", "knob": "knob", "decibel": "knob",
               "milliseconds": "knob", "hertz": "knob", "percent": "knob", "make": "knob"}


def read_unit_rules():
    """The simulated unit's description of parameters: its rule table over
    names, its hand-written definitions by name and the model's lists."""
    rules_text = read_source(SIM_RULES)
    match = re.search(r"constexpr NameRule nameRules\[\] = \{(.*?)\n\};", rules_text, re.S)
    if match is None:
        fail("the rule table of %s was not found" % SIM_RULES)
    rules = []
    for ending, rule in re.findall(r'\{ "([A-Z_]+)", Rule::(\w+) \}', match.group(1)):
        if rule not in RULE_KINDS and rule not in CONTINUOUS_RULES:
            fail("unknown rule Rule::%s in %s" % (rule, SIM_RULES))
        rules.append((ending, RULE_KINDS.get(rule, "knob")))
    hand = {}
    body = rules_text[rules_text.index("SimParamRules::handWritten"):]
    for name, maker in re.findall(r'\{ "([A-Z0-9_]+)", (\w+) \(', body):
        if maker not in TRAIT_KINDS:
            fail("unknown definition %s for %s in %s" % (maker, name, SIM_RULES))
        hand[name] = TRAIT_KINDS[maker]
    if len(rules) < 50 or len(hand) < 30:
        fail("%s reads too few rules (%d) or definitions (%d)" % (SIM_RULES, len(rules), len(hand)))

    ids_text = read_source(MODEL_IDS)
    return {"rules": rules, "hand": hand,
            "tempo": read_pair_table(ids_text, "tempoParamTable"),
            "continuous": read_pair_table(ids_text, "highCutParamTable")
                          | read_pair_table(ids_text, "spreadParamTable")
                          | read_pair_table(ids_text, "panBalanceParamTable")}


def unit_kind(unit, block, pid, symbol):
    """"list", "onOff", "integer" or "knob", as the simulated unit describes
    the parameter (SimParamRules::describe, then its hand-written names)."""
    if symbol in unit["hand"]:
        return unit["hand"][symbol]
    t = block["id"]
    if t in FOOT_CONTROLLER_TYPES:
        return "integer"
    if pid in (block["bypass"], block["globalMix"]):
        return "onOff"
    if pid in (block["bypassMode"], block["variant"]):
        return "list"
    if pid == block["mix"]:
        return "knob"
    if (t, pid) in unit["tempo"]:
        return "list"
    if (t, pid) in unit["continuous"]:
        return "knob"
    stem = re.sub(r"\d+$", "", symbol.partition("_")[2])
    for ending, kind in unit["rules"]:
        if stem.endswith(ending):
            return kind
    return "knob"


def page_only_names(block, rows):
    """{name: (kind, label)} of the type's page-only identifiers a generated
    page shows: ids from the parameter count up, under the first name."""
    names, taken = {}, set()
    for pid, name in rows:
        if pid >= block["count"] and pid not in taken:
            taken.add(pid)
            for pattern, kind, label in PAGE_ONLY_KINDS:
                if re.search(pattern, name):
                    names[name] = (kind, label)
                    break
    return names


def unit_names(block, rows):
    """{name: id} of the parameters the unit defines for the type: ids below
    its parameter count under the first name the table gives them."""
    names, taken = {}, set()
    for pid, name in rows:
        if pid < block["count"] and pid not in taken:
            taken.add(pid)
            names[name] = pid
    return names


def kind_of(unit, block, pid, symbol):
    if re.search(r"(VUL|VUR|_VU\d?|VUMETER)$", symbol):
        return "meterVuVert"
    if re.search(r"(GAINMONITOR|GAINMON\d*|_METER)$", symbol):
        return "meterGainVert"
    kind = unit_kind(unit, block, pid, symbol)
    return {"list": "dropdown1", "onOff": "toggle"}.get(kind, "knob")


def is_mixer(symbol):
    return re.match(r"^[A-Z0-9]+_(LEVEL|PAN|BAL)$", symbol) is not None


# Page plans: a type's parameters grouped into named pages by symbol, in this
# order (each group may take several pages); the first matching group takes a
# parameter. A group may name its own page layout and style, a regular
# expression whose first group starts a new row when its value changes, and
# a fragment of hand-written pages that replaces the generated ones.
PLANS = {
    "Controllers": [
        {"title": "LFO", "match": r"_LFO", "fragment": "Controllers.LFO.xml"},
        {"title": "ADSR", "match": r"_ADSR", "rows": r"_ADSR(\d)"},
        {"title": "Envelope", "match": r"_ENV"},
        {"title": "Manual", "match": r"_MANUAL|_TEMPO|_PITCH", "fragment": "Controllers.Manual.xml"},
        # Shown by the sequencer dialog: the 32 steps on the page layout's
        # grid, the other controls at exact positions.
        {"title": "Sequencer", "match": r"_SEQ", "fragment": "Controllers.Sequencer.xml"},
        {"title": "Scene Values", "match": r"_SCENE\d_(VAL|SET_ALL)", "fragment": "Controllers.SceneValues.xml"},
        # eight drop-downs a row, one a column (too many for wide cells on
        # the ten pages)
        {"title": "Scene Switches", "match": r"_SCENE\d_CS", "rows": r"_CS(\d)", "narrow": True},
        # The preset's modifiers (their own blocks), one label each; no
        # parameter of the Controllers block belongs here.
        {"title": "Modifiers", "match": r"(?!)", "fragment": "Controllers.Modifiers.xml"},
    ],
    "Modifier": [{"title": "Modifier", "match": r".", "layout": "MODIFIER_DIALOG"}],
}

# Page-only identifiers (ids the unit does not define, which the page itself
# handles) that a generated page shows, by name: (pattern, kind, label); the
# first pattern that matches decides. Others are left to hand-written pages.
PAGE_ONLY_KINDS = [
    (r"_SET_ALL$", "btnRectangle", "Set All"), (r"_VAL_ALL$", "knob", "All"),
    (r"_ZEROEQ$", "btnRectangle", "Zero"), (r"_LEARN_RESET$", "btnRectangle", "Reset"),
    (r"_STARTBOTH$", "btnRectangle", "Start"), (r"_EXPORT$", "btnRectangle", "Export"),
    (r"_PICKER\d*$", "btnRectangle", "Pick..."), (r"_USER_CAB_NAME$", "labelCabName", "User Cab"),
    (r"_NAME$", "readoutNameLong", "Name"),
]
BUTTON_MESSAGE = ' message="MESSAGE_EXECUTE"'  # what a painted button of a page sends

# Parameters no page shows as a control of its own: the markers that graphs
# draw, and the unit's spare slots.
NOT_SHOWN = r"_[XY]MARK$|_SPARE\d*$"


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

        types.append({"id": number, "name": cols[1], "count": int(cols[4]), "variant": column(5),
                      "bypassMode": column(6),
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


# The level range a meter shows (a meter without one shows no level): gain
# reduction down to -40 dB, levels from -60 dB to a little above 0 dB.
METER_RANGES = {"meterGainVert": ' min_dB="-40" max_dB="0"', "meterVuVert": ' min_dB="-60" max_dB="6"'}


def control(kind, name, param, indent, extra=""):
    if kind == "btnRectangle":
        extra += BUTTON_MESSAGE
    extra += METER_RANGES.get(kind, "")
    return "%s<EditorControl type=%s name=%s parameterName=%s%s/>" % (
        indent, quoteattr(kind), quoteattr(name), quoteattr(param), extra)


def rows_of(members, columns, breaks, narrow=False):
    """Rows of at most columns controls; with breaks, the members are grouped
    by the first group of that expression (in table order otherwise), and
    each group starts a new row."""
    def key_of(member):
        match = re.search(breaks, member[2]) if breaks else None
        return match.group(1) if match else ""
    if breaks:
        # a "Set All" button after the value it sets
        members = sorted(members, key=lambda m: (key_of(m), m[2].endswith("_SET_ALL")))
    rows, last, used = [], None, 0
    for member in members:
        key = key_of(member)
        cells = 1 if narrow else cells_of(member[0])
        if not rows or used + cells > columns or key != last:
            rows.append([])
            used = 0
        rows[-1].append(member)
        used += cells
        last = key
    return rows


def cells_of(kind):
    """Grid cells a control takes in a row: a drop-down is wider than one
    column, so it keeps the cell to its right free."""
    return 2 if kind.startswith("dropdown") else 1


def is_tall_meter(kind):
    """Vertical meters reach down through all three rows of a page."""
    return kind.startswith("meter") and "Horz" not in kind


def plain_editor(block, rows, unit):
    """One plain variant for a block type from its name table."""
    names = unit_names(block, rows)
    by_id = {pid: name for name, pid in names.items()}

    special = {block[k] for k in ("bypass", "bypassMode", "mix", "globalMix") if block[k] is not None}
    page_controls, knobs, switches, params = [], [], [], []

    if block["bypass"] in by_id:
        page_controls.append(("btnBypass", "Bypass", by_id[block["bypass"]]))

    for name, pid in names.items():
        if pid in special or name.endswith("_BEGIN") or re.search(NOT_SHOWN, name):
            continue
        if name.endswith("SCENEIGNORE"):
            page_controls.append(("btnIgnoreScene", "Ignore Scene", name))
        elif name.endswith("KILLDRY"):
            page_controls.append(("btnKillDry", "Kill Dry", name))
        elif is_mixer(name):
            knobs.append(("knob", "Balance" if re.search(r"_(PAN|BAL)$", name) else "Level", name))
        else:
            kind, label = kind_of(unit, block, pid, name), label_of(name)
            if kind.startswith("dropdown") or kind.startswith("meter"):
                # drop-down and meter captions have room for one line only;
                # the wide drop-down takes the long ones
                label = label.replace("\n", " ")
            if kind.startswith("dropdown") and len(label) > LONG_LABEL:
                kind = "dropdown1p5"
            params.append((kind, label, name))
    for name, (kind, label) in page_only_names(block, rows).items():
        params.append((kind, label, name))

    # Mix, level, balance in the mixer's first row; bypass mode and global
    # mix in its second (or its first when it has no knobs).
    if block["mix"] in by_id:
        knobs.insert(0, ("knob", "Mix", by_id[block["mix"]]))
    knobs.sort(key=lambda k: ["Mix", "Level", "Balance"].index(k[1]))
    if block["bypassMode"] in by_id:
        switches.append(("dropdownCompact", "Bypass Mode", by_id[block["bypassMode"]]))
    if block["globalMix"] in by_id:
        switches.append(("toggle", "Global Mix", by_id[block["globalMix"]]))
    mixer_rows = [r for r in (knobs, switches) if r]
    width = max([len(r) for r in mixer_rows] + [0])
    if width > 3:
        fail("%s: a mixer row of %d controls" % (block["name"], width))
    mixer_layout = "LAYOUT_MIXER%d" % width
    columns = COLUMNS if width else COLUMNS_NO_MIXER

    # (title, layout, style, rows of controls) of every page, or a fragment
    pages = []
    plan = PLANS.get(block["name"])
    if plan is None:
        plan = [{"title": "Main", "match": r"."}]
    groups = [[] for _ in plan]
    for param in params:
        for i, group in enumerate(plan):
            if re.search(group["match"], param[2]):
                groups[i].append(param)
                break
        else:
            fail("%s: %s fits no page of the plan" % (block["name"], param[2]))
    for group, members in zip(plan, groups):
        if "fragment" in group:
            pages.append(("fragment", group["fragment"]))
            continue
        layout = group.get("layout", mixer_layout)
        style = group.get("style", "rows")
        if style != "rows":
            pages.append((group["title"], layout, style, [members], [], False))
            continue
        # Meters stand in the first row of the group's first page, at its
        # left, and take their columns on all three rows; the other controls
        # fill the columns right of them, then the next pages.
        meters = [m for m in members if is_tall_meter(m[0])]
        rest = [m for m in members if m not in meters]
        chunks = []
        if meters:
            if len(meters) >= columns:
                fail("%s: %d meters on one page" % (block["name"], len(meters)))
            first = rows_of(rest, columns - len(meters), group.get("rows"), group.get("narrow", False))[:ROWS_PER_PAGE] or [[]]
            chunks.append(first)
            rest = [m for m in rest if not any(m in row for row in first)]
        grid = rows_of(rest, columns, group.get("rows"), group.get("narrow", False))
        chunks += [grid[i:i + ROWS_PER_PAGE] for i in range(0, len(grid), ROWS_PER_PAGE)]
        chunks = chunks or [[]]
        for n, chunk in enumerate(chunks):
            lead = meters if meters and n == 0 else []
            title = group["title"]
            if title == "Main" and n > 0:
                title = "Advanced" if n == 1 else "Advanced %d" % n
            elif n > 0:
                title = "%s %d" % (title, n + 1)
            pages.append((title, layout, style, chunk, lead, group.get("narrow", False)))

    if len(pages) > MAX_PAGES:
        fail("%s: %d parameters need more than %d pages" % (block["name"], len(params), MAX_PAGES))

    listed = ""
    if block["variant"] in by_id:
        listed = " parameters=%s" % quoteattr(by_id[block["variant"]])

    out = ['    <EditorControls name=%s%s>' % (quoteattr(block["name"]), listed),
           '      <EffectVariants>',
           '        <EffectVariant name=%s>' % quoteattr(block["name"])]
    for number, page in enumerate(pages):
        if page[0] == "fragment":
            lines = read_fragment(page[1])
            if lines is None:
                fail("%s: fragment %s is missing" % (block["name"], page[1]))
            if sum(line.count("<Page ") for line in lines) != 1:
                fail("%s: a page fragment holds one page" % page[1])
            out += [line.replace("<Page ", '<Page pageNum="%d" ' % number) for line in lines]
            continue
        title, layout, style, grid, lead, narrow = page
        out.append('          <Page name=%s pageNum="%d" layout="%s">' % (quoteattr(title), number, layout))
        for kind, name, param in page_controls:
            out.append(control(kind, name, param, "            "))
        if style == "sequencer":
            chunk = grid[0]
            steps = [p for p in chunk if re.search(r"_SEQ\d+$", p[2])]
            others = [p for p in chunk if p not in steps]
            x = 10
            for kind, name, param in others:
                out.append(control(kind, name, param, "            ", ' positionExact="%d,%d"' % (x, 330)))
                x += max(SEQUENCER_PITCH, WIDTHS.get(kind, SEQUENCER_PITCH) + SEQUENCER_GAP)
            out.append('            <Parameters>')
            out.append('              <Row>')
            for i, (kind, name, param) in enumerate(steps):
                out.append(control("slider", str(i + 1), param, "                "))
            out.append('              </Row>')
            out.append('            </Parameters>')
            out.append('          </Page>')
            continue
        out.append('            <Parameters>')
        for row_number, row in enumerate(grid):
            out.append('              <Row>')
            cells = list(lead) if row_number == 0 else [None] * len(lead)
            for member in row:
                cells.append(member)
                cells += [None] * ((1 if narrow else cells_of(member[0])) - 1)
            if narrow and 12 + (len(cells) - 1) * NARROW_PITCH + WIDTHS["dropdown1"] > FIELD_WIDTH:
                fail("%s: %d narrow columns do not fit the field" % (block["name"], len(cells)))
            # a control after a free cell says its column
            for column, member in enumerate(cells):
                if member is None:
                    continue
                kind, name, param = member
                if narrow and kind == "dropdown1p5":
                    kind = "dropdown1"
                placed = sum(1 for m in cells[:column] if m is not None)
                extra = ' col="%d"' % column if placed != column else ""
                if narrow and column:
                    # one drop-down a column, spread wider than the grid's
                    # pitch so that none reaches into the next
                    extra += ' offsetX="%d"' % (column * (NARROW_PITCH - GRID_PITCH))
                out.append(control(kind, name, param, "                ", extra))
            out.append('              </Row>')
        out.append('            </Parameters>')
        if mixer_rows and layout == mixer_layout:
            out.append('            <Mixer>')
            for row in mixer_rows:
                out.append('              <Row>')
                shift = 0
                for kind, name, param in row:
                    extra = ' knobDirection="bipolar"' if name == "Balance" else ""
                    if shift:
                        extra += ' offsetX="%d"' % shift
                    out.append(control(kind, name, param, "                ", extra))
                    shift += MIXER_OVERHANG.get(kind, 0)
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


# Kinds that may show a page-only identifier (an id from the type's parameter
# count up, which the unit does not define and the page handles itself):
# painted buttons, labels and readouts. Identifiers from 0xFF00 up are the
# page's own for any kind.
PAGE_ONLY_CONTROL_KINDS = {
    "btnRectangle", "btnRectangleLong", "btnSquare", "sectionLabel", "labelBold", "labelCabName",
    "labelModifier", "labelSeperator", "labelMenuArrow", "labelExpertHeader", "readoutCtrl", "readoutCtrl8",
    "readoutCabNumber", "readoutValueFloat", "readoutValueInt", "readoutNameLong", "readoutNameShort",
    "readoutNameShortRO", "readoutMidiBlock", "readoutLeftLabel", "emptyControl",
}
PAGE_OWN_IDS = 0xFF00


def read_effect_types():
    """{effect instance symbol: block type} from the effect id table."""
    types = {}
    for cols in data_lines("effect_ids.tsv"):
        if not cols[0].isdigit():
            continue
        count, stem, first_type, step = int(cols[1]), cols[2], int(cols[4]), int(cols[5])
        for i in range(count):
            types[stem if count == 1 else "%s%d" % (stem, i + 1)] = first_type + step * i
    return types


class UnitNames:
    """The parameter names of every block type: those the unit defines (ids
    below the type's count) and the page-only ones, with their ids."""

    def __init__(self, blocks, tables):
        self.defined, self.page_only = {}, {}
        for b in blocks:
            rows = tables.get(b["id"], [])
            self.defined.setdefault(b["name"], {}).update(unit_names(b, rows))
            self.page_only.setdefault(b["name"], {}).update({n: pid for pid, n in rows if pid >= b["count"]})
        self.type_names = {b["id"]: b["name"] for b in blocks}


def check_names(lines, type_name, names, effect_types):
    """Every parameter a control of the output shows must be one the unit
    defines for the control's type (the page's, or the one its
    "effectName" names), or a page-only identifier on a button, label or
    readout; the parameters a control refers to beside it (the second one,
    the modifier's, the controlling and the locking ones, the graph's
    markers) and the layout's listed parameters must be ones the unit
    defines."""
    def where(line):
        return "%s: %s" % (type_name, line.strip())

    for line in lines:
        own = type_name
        effect = re.search(r'\beffectName="([^"]*)"', line)
        if effect:
            if effect.group(1) not in effect_types:
                fail("an effect the unit lacks, %s, in %s" % (effect.group(1), where(line)))
            own = names.type_names.get(effect_types[effect.group(1)])
        defined = names.defined.get(own, {})
        page_only = names.page_only.get(own, {})
        kind = re.search(r'\btype="([^"]*)"', line)

        for value in re.findall(r'\bparameterName="([^"]*)"', line):
            if value in defined:
                continue
            if value not in page_only:
                fail("a parameter the unit does not define, %s, in %s" % (value, where(line)))
            if page_only[value] < PAGE_OWN_IDS and (kind is None or kind.group(1) not in PAGE_ONLY_CONTROL_KINDS):
                fail("%s, which the unit does not define, shown by a %s in %s"
                     % (value, kind.group(1) if kind else "control", where(line)))
        for attr in ("secondaryParameterName", "modifierName", "controllingParamName", "graphMarkerX", "graphMarkerY",
                     "lock", "parameters"):
            for listed in re.findall(r'\b%s="([^"]*)"' % attr, line):
                for value in re.split(r"[,; ]+", listed.strip()):
                    if value and value not in defined:
                        fail("%s names %s, which the unit does not define, in %s" % (attr, value, where(line)))


def version_of(text):
    numbers = [int(n) for n in re.findall(r"-?\d+", text or "")[:2]]
    return tuple(numbers + [0] * (2 - len(numbers)))


def version_range(element):
    low = version_of(element.get("version_gtet")) if element.get("version_gtet") else (-1, 0)
    high = version_of(element.get("version_lt")) if element.get("version_lt") else (1 << 30, 0)
    return low, high


def shown_together(a, b):
    """Two controls of one page can be on screen at once: their firmware
    ranges overlap and no controlling parameter shows only one of them."""
    (low_a, high_a), (low_b, high_b) = version_range(a), version_range(b)
    if high_a <= low_b or high_b <= low_a:
        return False
    name = a.get("controllingParamName")
    if name and name == b.get("controllingParamName"):
        for attr in ("controllingParamValue", "controllingParamStrValue"):
            values_a = {v.strip() for v in (a.get(attr) or "").split(",")} if a.get(attr) else None
            values_b = {v.strip() for v in (b.get(attr) or "").split(",")} if b.get(attr) else None
            if values_a is not None and values_b is not None and not (values_a & values_b):
                return False
    return True


def check_spots(root):
    """No page places two controls on one spot: one cell of its parameter
    rows or of its mixer rows, or one point (an exact position, a table
    row), unless they are never shown together."""
    for controls in root.iter("EditorControls"):
        for variant in controls.iter("EffectVariant"):
            for page in variant.iter("Page"):
                where = "%s / %s / %s" % (controls.get("name"), variant.get("name"), page.get("name"))
                spots = {}

                def place(spot, control):
                    for other in spots.setdefault(spot, []):
                        if shown_together(control, other):
                            fail("%s: %s and %s on one spot %s" % (where, control.get("name", "").replace("\n", " "),
                                                                  other.get("name", "").replace("\n", " "), spot))
                    spots[spot].append(control)

                def exact(control):
                    text = control.get("positionExact")
                    return ("point",) + version_of(text) if text else None

                for control in page.findall("EditorControl"):
                    if exact(control):
                        place(exact(control), control)
                for section, grid in (("Parameters", "cell"), ("Mixer", "mixer cell")):
                    for block in page.findall(section):
                        for row_number, row in enumerate(block.findall("Row")):
                            column = 0
                            for control in row.findall("EditorControl"):
                                if exact(control):
                                    place(exact(control), control)
                                    if control.get("col") is None:
                                        column += 1
                                    continue
                                if control.get("type") == "spacer":
                                    column += 1
                                    continue
                                if control.get("col") is not None:
                                    spot = int(control.get("col"))
                                else:
                                    spot = column
                                    column += 1
                                place((grid, row_number, spot), control)
                        for table in block.findall("Table"):
                            x, y = version_of(table.get("position"))
                            pitch = int(table.get("vSpacing") or 0)
                            row_number = 0
                            for control in table.findall("EditorControl"):
                                if exact(control):
                                    place(exact(control), control)
                                    continue
                                place(("point", x + int(control.get("offsetX") or 0),
                                       y + pitch * row_number + int(control.get("offsetY") or 0)), control)
                                row_number += 1


def main():
    blocks = read_block_types()
    tables = read_param_tables()
    unit = read_unit_rules()

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- The editor layouts of every block type but the amp. Written by',
           '     tools/gen_block_layout.py from the hand-written fragments in tools/layouts/',
           '     and the parameter name tables: edit those, then run the script. -->',
           '<CONFIG name="Tarqon-Edit III" version="1" revision="1">',
           '  <Device model="16" majorVersion="3" minorVersion="0"/>',
           '  <ModifierAssignment/>',
           '  <EffectLayouts>']

    names = UnitNames(blocks, tables)
    effect_types = read_effect_types()
    written = set()
    for block in blocks:
        if block["id"] in SKIPPED or block["name"] in written:
            continue
        written.add(block["name"])

        shared = SHARED_FRAGMENTS.get(block["name"])
        lines = read_fragment((shared or block["name"]) + ".xml")
        if lines is not None and shared:
            lines[0] = lines[0].replace("name=%s" % quoteattr(shared), "name=%s" % quoteattr(block["name"]), 1)
        if lines is None:
            rows = tables.get(block["id"])
            if not rows:
                fail("%s has no parameter table and no fragment" % block["name"])
            lines = plain_editor(block, rows, unit)
            extra = read_fragment(block["name"] + ".extra.xml")
            if extra:
                lines += extra
            lines += ['      </EffectVariants>', '    </EditorControls>']
        check_names(lines, block["name"], names, effect_types)
        out += lines

    out += ['  </EffectLayouts>', '</CONFIG>', '']
    text = "\n".join(out)
    try:
        root = ElementTree.fromstring(text.encode("utf-8"))
    except ElementTree.ParseError as error:
        fail("the document would not be well-formed: %s" % error)
    check_spots(root)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
