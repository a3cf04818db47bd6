#!/usr/bin/env python3
"""Prints the expected values of test_KLineIndicators.cpp, computed here from the formulas
alone (single precision emulated by rounding every float operation to 32 bits), so that the
tables do not come from the client's code. Run it and paste its output when a table
changes."""
import struct

F33 = struct.unpack("<f", struct.pack("<f", 0.33333334))[0]


def f(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def trunc(x):
    return int(x)


def series():
    sample = [10000, 11000, 10500, 10800, 10200, 10900, 11500, 11200, 11800, 12100, 11900,
              12500, 12300, 12800, 13000]
    flat = [10000] * 14
    limit = [10000]
    while len(limit) < 14:
        limit.append(round(limit[-1] * 1.1))
    out = {}
    for name, closes in (("sample", sample), ("flat", flat), ("limitUp", limit)):
        rows = []
        for i, c in enumerate(closes):
            prev = closes[i - 1] if i else c
            if name == "sample":
                rows.append((prev, c + 200, c - 300, c))
            elif name == "flat":
                rows.append((c, c, c, c))
            else:
                rows.append((prev, c, prev, c))  # opens at the last close, closes at the high
        out[name] = rows
    return out


def macd(rows):
    out, e12, e26, dea = [], 0.0, 0.0, 0.0
    for i, (_, _, _, c) in enumerate(rows):
        if i == 0:
            e12 = e26 = f(c)
            dea = 0.0
        else:
            e12 = f(f(f(11.0 * e12) + f(2 * c)) / 13.0)
            e26 = f(f(f(25.0 * e26) + f(2 * c)) / 27.0)
            x = trunc(f(e12 - e26))
            dea = f(f(f(8.0 * dea) + f(2 * x)) / 10.0)
        dif = f(e12 - e26)
        out.append((dif, dea, f(f(dif - dea) * 2.0)))
    return out


def rsi(rows):
    out = [(0.0, 0.0, 0.0)]
    up, move = [0.0] * 3, [0.0] * 3
    for i in range(1, len(rows)):
        d = rows[i][3] - rows[i - 1][3]
        vals = []
        for k, n in enumerate((6, 12, 24)):
            up[k] = f(f(f(float(n - 1) * up[k]) + f(10 * max(d, 0))) / n)
            move[k] = f(f(f(float(n - 1) * move[k]) + f(10 * abs(d))) / n)
            if abs(move[k]) < 1.1754943508222875e-38:
                move[k] = 1.0
            vals.append(f(f(up[k] / move[k]) * 10000.0))
        out.append(tuple(vals))
    return out


def window(rows, i, n):
    part = rows[max(0, i - n + 1):i + 1]
    return max([0] + [r[1] for r in part]), min([99999999] + [r[2] for r in part])


def kdj(rows):
    out, k, d = [], 50.0, 50.0
    for i, (_, _, _, c) in enumerate(rows):
        if i > 0:
            h, low = window(rows, i, 9)
            if h == low:
                k = 50.0
            else:
                rsv = f((c - low) * 100.0 / (h - low))
                k = f(f(f(2.0 * k) + rsv) * F33)
            d = f(f(f(2.0 * d) + k) * F33)
        out.append((k, d, f(f(3.0 * k) - f(2.0 * d))))
    return out


def wr(rows):
    out = []
    for i, (_, _, _, c) in enumerate(rows):
        h, low = window(rows, i, 14)
        out.append(0.0 if i == 0 or h == low else f((h - c) * 100.0 / (h - low) * 100.0))
    return out


def psy(rows):
    out = []
    for i in range(len(rows)):
        if i < 12:
            out.append(0.0)
            continue
        u = sum(1 for k in range(i - 11, i + 1) if rows[k][3] > rows[k - 1][3])
        out.append(float(u * 10000 // 12))
    return out


def literal(v):
    if v == int(v) and abs(v) < 1e7:
        return f"{int(v)}.0f"
    return f"{v!r}f"


# The records of each series that the test's table holds.
ROWS = {"sample": (0, 1, 2, 3, 8, 14), "limitUp": (1, 2, 13)}


def main():
    all_series = series()
    for name, picked in ROWS.items():
        rows = all_series[name]
        m, r, k, w, p = macd(rows), rsi(rows), kdj(rows), wr(rows), psy(rows)
        for i in picked:
            groups = ["{" + ", ".join(literal(x) for x in g) + "}" for g in (m[i], r[i], k[i])]
            print(f'    {{"{name}", {i}, {", ".join(groups)}, {literal(w[i])}, {literal(p[i])}}},')


if __name__ == "__main__":
    main()
