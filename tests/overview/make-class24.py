#!/usr/bin/env python3
"""Writes the record of a class of 24 over the school year that starts in the given year,
each child as their own file: nineteen children who practise two to four drills a week and
get better at their own pace, and five a teacher must find first: kobe falls in one kind
from February, noor stays far below the class, mats practised three times, lotte never
finished a drill (her file holds only the header) and ugo practised only the year before.
Prints the five, one "login reason" a line, for the check to look for."""
import random
import sys
from datetime import date, datetime, timedelta
from pathlib import Path

folder = Path(sys.argv[1])
start = date(int(sys.argv[2]), 9, 1)
folder.mkdir(parents=True, exist_ok=True)
rng = random.Random(24)
header = "datum;tijd;computer;oefening;juist;beoordeling\n"
kinds = ["D + D", "D + H", "D + T", "DH + DH", "DH + DHT", "D + DHTE", "D - D", "D - DH", "DH -DH", "DHTE - D"]
ordinary = ["an", "bert", "cas", "dirk", "emma", "fien", "gust", "hanne", "ilias", "jade", "lucas", "mila",
            "otis", "pien", "roos", "seppe", "tess", "wout", "zoe"]


def school_days(first, last):
    day = first
    while day <= last:
        if day.weekday() < 5 and not (date(day.year, 7, 1) <= day <= date(day.year, 8, 31)):
            yield day
        day += timedelta(days=1)


def line(day, kind, count):
    when = datetime.combine(day, datetime.min.time()) + timedelta(hours=8, minutes=rng.randint(30, 400))
    return f"{when:%Y-%m-%d;%H:%M:%S};klas4-pc{rng.randint(1, 9)};{kind};{max(0, round(count))};Dat is goed\n"


def practise(levels, first, last, per_week, fall=None):
    """Lines for drills on about per_week school days a week; fall = (kind, from_day, to_level)."""
    lines = []
    for day in school_days(first, last):
        if rng.random() > per_week / 5:
            continue
        kind = rng.choice(list(levels))
        level = levels[kind]
        if fall and kind == fall[0] and day >= fall[1]:
            level = fall[2]
        else:
            levels[kind] = level + 0.15
        lines.append(line(day, kind, level + rng.uniform(-1.5, 1.5)))
    return lines


end = date(start.year + 1, 6, 30)
for name in ordinary:
    levels = {kind: rng.uniform(12, 20) for kind in rng.sample(kinds, rng.randint(3, 5))}
    lines = practise(levels, start + timedelta(days=rng.randint(0, 10)), end, rng.uniform(2, 4))
    (folder / f"{name}.csv").write_text(header + "".join(lines), encoding="utf-8")

# kobe: D + DHTE at 22, then from February at 8.
levels = {"D + DHTE": 22.0, "D + D": 18.0}
lines = practise(levels, start, end, 4, fall=("D + DHTE", date(start.year + 1, 2, 1), 8))
(folder / "kobe.csv").write_text(header + "".join(lines), encoding="utf-8")
# noor: what the others do at 15 and more, she does at 3.
levels = {kind: 3.0 for kind in kinds[:3]}
(folder / "noor.csv").write_text(header + "".join(practise(levels, start, end, 3)), encoding="utf-8")
# mats: three drills in the year.
(folder / "mats.csv").write_text(header + "".join(line(start + timedelta(days=d), "D + D", 15)
                                                 for d in (10, 40, 70)), encoding="utf-8")
# lotte: never finished a drill.
(folder / "lotte.csv").write_text(header, encoding="utf-8")
# ugo: only the school year before.
levels = {"D + D": 14.0, "D - D": 12.0}
(folder / "ugo.csv").write_text(header + "".join(practise(levels, date(start.year - 1, 9, 1),
                                                          date(start.year, 6, 30), 3)), encoding="utf-8")
print("lotte nooit geoefend")
print("ugo niet in deze periode")
print("mats weinig geoefend")
print("kobe achteruit bij D + DHTE")
print("noor laag bij")
