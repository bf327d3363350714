#!/usr/bin/python3
"""Anchor (d): the program's start-up window in Python and Tk, the same layout with the same texts
(read from texts.tsv in the working directory, as `bench_startup_floor --texts` writes them) in
the same faces, ended at its first drawn frame. It reports like the Qt variants: marks on the
monotonic clock, then its memory, and leaves at once."""
import os
import time

T0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)

import tkinter as tk  # noqa: E402 (the import is part of the start-up)
from tkinter import ttk  # noqa: E402

SERIF = "Noto Serif CJK SC"
SANS = "Noto Sans CJK SC"


def mark(name, at=None):
    print("mark %s %d" % (name, at if at is not None else time.clock_gettime_ns(time.CLOCK_MONOTONIC)))


def report_memory():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(("VmHWM:", "VmRSS:")):
                print("memory %s %s" % (line.split()[0][:-1], line.split()[1]))
    with open("/proc/self/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Private_"):
                print("memory %s %s" % (line.split()[0][:-1], line.split()[1]))


def texts():
    lines = {}
    with open("texts.tsv", encoding="utf-8") as source:
        for line in source:
            name, _, text = line.rstrip("\n").partition("\t")
            if not name.startswith("mark "):
                lines.setdefault(name, []).append(text)
    return lines


def panel(root, title, columns):
    frame = tk.LabelFrame(root, text=title, font=(SERIF, 16, "bold"), fg="blue")
    frame.pack(fill=tk.X)
    for column in range(columns):
        frame.columnconfigure(column, weight=1, minsize=60)
    return frame


def entry(parent, text, size, width):
    field = tk.Entry(parent, font=(SERIF, size, "bold"), justify=tk.CENTER, width=width)
    field.insert(0, text)
    return field


def build(root, lines):
    menu = tk.Menu(root, font=(SERIF, 18, "bold"), relief=tk.SUNKEN, activeborderwidth=1)
    for caption in lines["menu"]:
        menu.add_command(label=caption)
    root.config(menu=menu)
    tk.Frame(root).pack()  # the main window object's empty frame
    tk.Label(root, text=lines["sponsor"][0], bg="white", fg="red",
             font=(SANS, 12, "bold")).pack(anchor=tk.E)

    field = panel(root, lines["field panel"][0], 7)
    for column, (caption, text) in enumerate(zip(lines["field captions"], lines["field entries"])):
        tk.Label(field, text=caption, fg="red", font=(SERIF, 12, "bold")).grid(row=1, column=column)
        entry(field, text, 18, 10).grid(row=2, column=column, padx=10)

    planting = panel(root, lines["planting panel"][0], 5)
    for column, caption in enumerate(lines["planting captions"]):
        tk.Label(planting, text=caption, fg="red", font=(SERIF, 12, "bold")).grid(row=0, column=column)
    entry(planting, lines["sowing date"][0], 16, 16).grid(row=1, column=0, padx=11)
    variety, crop, rotation, days = lines["planting entries"]
    entry(planting, variety, 18, 11).grid(row=1, column=1)
    box = ttk.Combobox(planting, values=[crop], font=(SERIF, 18, "bold"), width=8, state="readonly")
    box.set(crop)
    box.grid(row=1, column=2)
    entry(planting, rotation, 18, 11).grid(row=1, column=3)
    growth = entry(planting, days, 18, 8)
    growth.grid(row=1, column=4)

    buttons = panel(root, lines["button panel"][0], 7)
    for index, caption in enumerate(lines["buttons"]):
        tk.Button(buttons, text=caption, fg="darkgreen", font=(SERIF, 18, "bold"),
                  takefocus=0).grid(row=index // 7, column=index % 7, padx=20, sticky=tk.EW)

    area = tk.Text(root, font=(SERIF, 18), bg="wheat")
    area.tag_config("tag", font=(SERIF, 36, "bold"))
    area.insert("1.0", lines["welcome"][0], "tag")
    area.pack(fill=tk.BOTH, expand=True)
    growth.focus_set()
    growth.select_range(0, tk.END)


def main():
    mark("main", T0)
    root = tk.Tk()
    mark("application")
    build(root, texts())
    root.title("Ostrevan")
    root.geometry("1200x600")
    mark("built")
    root.wait_visibility(root)
    mark("shown")
    root.update()  # the exposes and the drawing that Tk does when idle
    mark("painted")
    report_memory()
    os.sys.stdout.flush()
    os._exit(0)


main()
