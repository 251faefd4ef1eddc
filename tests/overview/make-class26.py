#!/usr/bin/env python3
"""Writes the record of a class of 26 over the school year that starts in the given year, up
to 20 June, each child as their own file: nineteen children who practise three or four
drills a week and get better at their own pace, some of them every one of the 24 kinds, zoë
who plays every kind with extra time, and six a teacher must find first: kobe falls from
January, noor stays far below the class, mats practised three times, stijn stopped in March,
lotte never finished a drill (her file holds only the header) and ugo practised only the year
before. Every drill tells what went wrong: now and then a problem fell, and an, who plays all
24 kinds, keeps putting the tens of D + T in the hundreds' place. Prints the seven, one
"login reason" a line, for the check to look for."""
import random
import sys
from datetime import date, datetime, timedelta
from pathlib import Path

folder = Path(sys.argv[1])
start = date(int(sys.argv[2]), 9, 1)
end = date(start.year + 1, 6, 20)
folder.mkdir(parents=True, exist_ok=True)
rng = random.Random(26)
# What went wrong draws from a generator of its own, so the class's counts stay as they were.
missing = random.Random(38)
header = "datum;tijd;computer;oefening;juist;beoordeling;seconden;valsnelheid;fouten\n"
kinds = ["D + D", "D + H", "D + T", "D + E", "D + DH", "D + DHT", "D + DHTE", "DH + DH", "DH + DHT", "DH +DHTE",
         "DHT + DHT", "DHTE + DHTE", "D - D", "D - H", "D - T", "D - E", "D - DH", "D - DT", "D - DE", "DH -DH",
         "DHTE - D", "DHTE - H", "DHTE - TE", "DHTE - HTE"]
ordinary = ["an", "anaïs", "bert", "cas", "dirk", "emma", "fien", "gust", "hanne", "ilias", "jade", "lucas",
            "mila", "otis", "öztürk", "pien", "roos", "seppe", "wout"]


def school_days(first, last):
    day = first
    while day <= last:
        if day.weekday() < 5 and not (date(day.year, 7, 1) <= day <= date(day.year, 8, 31)):
            yield day
        day += timedelta(days=1)


def misses(kind, slip):
    """What went wrong: a problem that fell now and then; the slip's wrong answers at D + T."""
    entries = ["leeg:4000+30"] * (missing.random() < 0.4)
    if slip and kind == "D + T":
        entries += ["gewist:4000+30=4300", "fout:6000+50=6500", "gewist:2000+70=2700"]
    return " ".join(entries)


def line(day, kind, count, pace=";61;100", slip=False):
    when = datetime.combine(day, datetime.min.time()) + timedelta(hours=8, minutes=rng.randint(30, 400))
    return (f"{when:%Y-%m-%d;%H:%M:%S};klas4-pc{rng.randint(1, 9)};{kind};{max(0, round(count))};Dat is goed{pace};"
            f"{misses(kind, slip)}\n")


def practise(levels, first, last, per_week, fall=None, pace=";61;100", slip=False):
    """Lines for drills on about per_week school days a week; fall = (from_day, share kept)."""
    lines = []
    for day in school_days(first, last):
        if rng.random() > per_week / 5:
            continue
        kind = rng.choice(list(levels))
        level = levels[kind]
        if fall and day >= fall[0]:
            level = level * fall[1]
        else:
            levels[kind] = level + 0.1
        lines.append(line(day, kind, level + rng.randint(-2, 2), pace, slip))
    return lines


def write(name, lines):
    (folder / f"{name}.csv").write_text(header + "".join(lines), encoding="utf-8")


for i, name in enumerate(ordinary):
    chosen = kinds if i % 4 == 0 else rng.sample(kinds, rng.randint(4, 10))
    levels = {kind: rng.uniform(14, 22) for kind in chosen}
    write(name, practise(levels, start + timedelta(days=rng.randint(0, 3)), end, rng.uniform(3, 4), slip=name == "an"))
# zoë: every kind with two minutes and half the fall.
write("zoë", practise({kind: rng.uniform(24, 30) for kind in kinds}, start, end, 4, pace=";121;50"))
# kobe: from January a third less in every kind.
write("kobe", practise({"D + DHTE": 22.0, "D + D": 18.0, "D - D": 17.0}, start, end, 4,
                       fall=(date(start.year + 1, 1, 5), 2 / 3)))
# noor: what the others do at 15 and more, she does at 4.
write("noor", practise({kind: 4.0 for kind in kinds[:3]}, start, end, 3))
# mats: three drills in the year.
write("mats", [line(start + timedelta(days=d), "D + D", 15) for d in (10, 40, 70)])
# stijn: as the others until 10 March.
write("stijn", practise({kind: 18.0 for kind in kinds[:4]}, start, date(start.year + 1, 3, 10), 4))
# lotte: never finished a drill.
write("lotte", [])
# ugo: only the school year before.
write("ugo", practise({"D + D": 14.0, "D - D": 12.0}, date(start.year - 1, 9, 1), date(start.year, 6, 20), 3))
print("lotte nooit geoefend")
print("ugo niet in deze periode")
print("stijn gestopt")
print("mats weinig geoefend")
print("kobe achteruit")
print("noor laag bij")
print("an zet cijfers op de verkeerde plaats bij D + T")
