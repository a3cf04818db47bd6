"""Checks of the numbers the command line and the control port take: a bad one is refused
with a message naming what it was for, never taken as it comes (a push interval of "nan"
would push without end)."""

from __future__ import annotations

import math

MIN_PUSH_INTERVAL = 0.05  # seconds; 0 stops the pushes
MAX_DELAY_MS = 600_000


def seconds(text: str, what: str, minimum: float = 0.0) -> float:
    """A finite number of seconds, 0 or from `minimum`."""
    try:
        value = float(text)
    except ValueError:
        raise ValueError(f"{what} must be a number of seconds, not {text!r}") from None
    if not math.isfinite(value) or value < 0 or 0 < value < minimum:
        least = f"0 or at least {minimum:g}" if minimum else "0 or more"
        raise ValueError(f"{what} must be a number of seconds, {least}, not {text!r}")
    return value


def whole(text: str, what: str, low: int, high: int) -> int:
    """A whole number from low to high."""
    try:
        value = int(text)
    except ValueError:
        raise ValueError(f"{what} must be a whole number, not {text!r}") from None
    if not low <= value <= high:
        raise ValueError(f"{what} must be from {low} to {high}, not {value}")
    return value
