#!/usr/bin/python3
"""Writes resources/GlobalRegion.json, the region list of the registration and
customer forms, from Debian's iso-codes data (package iso-codes):

- countries from ISO 3166-1, subdivisions from ISO 3166-2 (top level only: entries
  without a parent), English names as iso-codes gives them;
- Chinese names from the zh_CN translations of iso-codes; a subdivision without a
  translation carries its English name in both languages;
- China comes first with its 34 provincial divisions in the order of the national
  division codes (Beijing, Tianjin, Hebei, ...), with plain English names; Taiwan,
  Hong Kong and Macao are listed there and not again as countries;
- the other countries follow in the pinyin order of their Chinese names;
- "namePinyin" is the toneless pinyin of the Chinese name (the same readings as the
  program's pinyin tables, see gen-pinyin-tables.py); "cities" are empty;
- "areaId" numbers run from 7 (China) through the countries, then through the
  provinces; "parentId" is 1 for countries.

Usage: scripts/gen-region-list.py > resources/GlobalRegion.json
"""
import gettext
import importlib.util
import json
import os
import re
import sys

ISO_JSON = "/usr/share/iso-codes/json"
ZH_MO = "/usr/share/locale/zh_CN/LC_MESSAGES"

# China's provincial divisions: ISO 3166-2 code and English name, in the order of
# the national division codes.
CHINA_PROVINCES = [
    ("CN-BJ", "Beijing"), ("CN-TJ", "Tianjin"), ("CN-HE", "Hebei"), ("CN-SX", "Shanxi"),
    ("CN-NM", "Inner Mongolia"), ("CN-LN", "Liaoning"), ("CN-JL", "Jilin"),
    ("CN-HL", "Heilongjiang"), ("CN-SH", "Shanghai"), ("CN-JS", "Jiangsu"),
    ("CN-ZJ", "Zhejiang"), ("CN-AH", "Anhui"), ("CN-FJ", "Fujian"), ("CN-JX", "Jiangxi"),
    ("CN-SD", "Shandong"), ("CN-HA", "Henan"), ("CN-HB", "Hubei"), ("CN-HN", "Hunan"),
    ("CN-GD", "Guangdong"), ("CN-GX", "Guangxi"), ("CN-HI", "Hainan"),
    ("CN-CQ", "Chongqing"), ("CN-SC", "Sichuan"), ("CN-GZ", "Guizhou"),
    ("CN-YN", "Yunnan"), ("CN-XZ", "Xizang"), ("CN-SN", "Shaanxi"), ("CN-GS", "Gansu"),
    ("CN-QH", "Qinghai"), ("CN-NX", "Ningxia"), ("CN-XJ", "Xinjiang"),
    ("CN-TW", "Taiwan"), ("CN-HK", "Hong Kong"), ("CN-MO", "Macao"),
]
LISTED_UNDER_CHINA = {"TW", "HK", "MO"}


def load_pinyin():
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location("gen_pinyin", os.path.join(here, "gen-pinyin-tables.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    text = open(module.SOURCE, encoding="utf-8").read()
    readings = {int(m.group(1), 16): m.group(2).split(",")
                for m in re.finditer(r'0x([0-9A-F]+): "([^"]*)"', text)}

    def syllable(code):
        if code in module.OVERRIDES:
            return module.OVERRIDES[code]
        if code in readings:
            return module.toneless(readings[code][0])
        return module.MISSING[code]

    def pinyin(name):
        out = []
        for ch in name:
            code = ord(ch)
            if module.FIRST <= code <= module.LAST:
                out.append(syllable(code))
            elif ch.isascii() and ch.isalnum():
                out.append(ch.lower())
        return "".join(out)

    return pinyin


def main():
    pinyin = load_pinyin()
    countries = json.load(open(os.path.join(ISO_JSON, "iso_3166-1.json"), encoding="utf-8"))["3166-1"]
    subdivisions = json.load(open(os.path.join(ISO_JSON, "iso_3166-2.json"), encoding="utf-8"))["3166-2"]
    zh1 = gettext.GNUTranslations(open(os.path.join(ZH_MO, "iso_3166-1.mo"), "rb"))
    zh2 = gettext.GNUTranslations(open(os.path.join(ZH_MO, "iso_3166-2.mo"), "rb"))

    by_code = {s["code"]: s for s in subdivisions}
    top_level = {}
    for s in subdivisions:
        if "parent" not in s:
            top_level.setdefault(s["code"].split("-")[0], []).append(s)

    def country_names(c):
        english = c.get("common_name", c["name"])
        return zh1.gettext(c["name"]), english

    china = next(c for c in countries if c["alpha_2"] == "CN")
    others = [c for c in countries if c["alpha_2"] not in LISTED_UNDER_CHINA | {"CN"}]
    others.sort(key=lambda c: (pinyin(country_names(c)[0]), country_names(c)[1]))

    ordered = [(china, [(by_code[code], english) for code, english in CHINA_PROVINCES])]
    for c in others:
        provinces = sorted(top_level.get(c["alpha_2"], []), key=lambda s: s["code"])
        ordered.append((c, [(s, s["name"]) for s in provinces]))

    next_id = 7 + len(ordered)
    result = []
    for index, (c, provinces) in enumerate(ordered):
        chinese, english = country_names(c)
        country_id = 7 + index
        entry = {"areaId": country_id, "areaName": chinese, "nameEn": english,
                 "namePinyin": pinyin(chinese), "parentId": 1, "provinces": []}
        for s, province_english in provinces:
            province_chinese = zh2.gettext(s["name"])
            entry["provinces"].append({
                "areaId": next_id, "areaName": province_chinese, "nameEn": province_english,
                "namePinyin": pinyin(province_chinese), "parentId": country_id, "cities": []})
            next_id += 1
        result.append(entry)

    # One country a line.
    sys.stdout.write("[\n")
    for i, entry in enumerate(result):
        sys.stdout.write(json.dumps(entry, ensure_ascii=False, separators=(",", ":")))
        sys.stdout.write(",\n" if i + 1 < len(result) else "\n")
    sys.stdout.write("]\n")
    empty = sum(1 for e in result if not e["provinces"])
    print("%d countries, %d without provinces, %d provinces" % (
        len(result), empty, next_id - 7 - len(result)), file=sys.stderr)


if __name__ == "__main__":
    main()
