"""The client's LZSS variant: a 4096-byte ring, 3..18 byte matches, "slh!" blocks.

Stream layout (what the client's decoder reads):
- the ring starts as 4096 zero bytes and the first output byte goes to position 4078;
- groups of one flag byte and up to eight items, flag bits used from the lowest up;
- bit 1: one literal byte; bit 0: a match b0, b1 with ring position
  b0 | ((b1 & 0xF0) << 4) and length (b1 & 0x0F) + 3;
- match bytes are copied one at a time and written to the ring before the next is
  read, so a match may overlap what it produces (runs) and may read ring bytes that
  were never written (zeros);
- the stream ends where the input ends.

The encoder keeps the same ring as the decoder and checks every candidate match by
simulating the copy, so whatever it emits decodes to the input by construction. The
decoder here is a reference used by the self-tests only.
"""

from __future__ import annotations

MAGIC = b"slh!"
RING_SIZE = 4096
MAX_MATCH = 18
MIN_MATCH = 3
START_POS = RING_SIZE - MAX_MATCH  # 4078

_MASK = RING_SIZE - 1


class _Ring:
    """The decoder's ring plus an index from 3-byte windows to ring positions."""

    def __init__(self) -> None:
        self.bytes = bytearray(RING_SIZE)
        self.pos = START_POS
        self.keys = [0] * RING_SIZE
        self.index: dict[int, set[int]] = {0: set(range(RING_SIZE))}

    def _key_at(self, p: int) -> int:
        b = self.bytes
        return (b[p] << 16) | (b[(p + 1) & _MASK] << 8) | b[(p + 2) & _MASK]

    def put(self, value: int) -> None:
        w = self.pos
        self.bytes[w] = value
        for q in ((w - 2) & _MASK, (w - 1) & _MASK, w):
            old = self.keys[q]
            new = self._key_at(q)
            if old != new:
                self.index[old].discard(q)
                self.index.setdefault(new, set()).add(q)
                self.keys[q] = new
        self.pos = (w + 1) & _MASK

    def match_length(self, p: int, data: bytes, i: int, limit: int) -> int:
        """Bytes of data[i:] that a match from ring position p would reproduce."""
        w = self.pos
        ring = self.bytes
        n = 0
        while n < limit:
            src = (p + n) & _MASK
            back = (src - w) & _MASK
            # A source position already rewritten by this same match holds its output.
            b = data[i + back] if back < n else ring[src]
            if b != data[i + n]:
                break
            n += 1
        return n

    def candidates(self, data: bytes, i: int, most: int):
        w = self.pos
        # Positions just behind the write position: the overlapping copies of runs.
        for back in range(1, MAX_MATCH):
            yield (w - back) & _MASK
        if i + MIN_MATCH <= len(data):
            key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2]
            seen = 0
            for p in self.index.get(key, ()):
                yield p
                seen += 1
                if seen >= most:
                    break


def encode(data: bytes, *, literals_only: bool = False, most: int = 24) -> bytes:
    """Encodes data as an LZSS stream (without the "slh!" magic)."""
    ring = _Ring()
    out = bytearray()
    flags_at = -1
    items = 8
    i = 0
    while i < len(data):
        if items == 8:
            flags_at = len(out)
            out.append(0)
            items = 0
        limit = min(MAX_MATCH, len(data) - i)
        best_len, best_pos = 0, 0
        if not literals_only and limit >= MIN_MATCH:
            for p in ring.candidates(data, i, most):
                n = ring.match_length(p, data, i, limit)
                if n > best_len:
                    best_len, best_pos = n, p
                    if n == limit:
                        break
        if best_len >= MIN_MATCH:
            out.append(best_pos & 0xFF)
            out.append(((best_pos >> 4) & 0xF0) | (best_len - MIN_MATCH))
            for k in range(best_len):
                ring.put(data[i + k])
            i += best_len
        else:
            out[flags_at] |= 1 << items
            out.append(data[i])
            ring.put(data[i])
            i += 1
        items += 1
    return bytes(out)


def decode(stream: bytes, capacity: int | None = None) -> bytes:
    """Reference decoder; raises ValueError when the output would exceed capacity."""
    ring = bytearray(RING_SIZE)
    w = START_POS
    out = bytearray()
    i = 0
    n = len(stream)

    def emit(value: int) -> None:
        nonlocal w
        if capacity is not None and len(out) >= capacity:
            raise ValueError("LZSS output exceeds capacity")
        out.append(value)
        ring[w] = value
        w = (w + 1) & _MASK

    while i < n:
        flags = stream[i]
        i += 1
        for bit in range(8):
            if flags & (1 << bit):
                if i >= n:
                    return bytes(out)
                emit(stream[i])
                i += 1
            else:
                if i + 1 >= n:
                    return bytes(out)
                b0, b1 = stream[i], stream[i + 1]
                i += 2
                p = b0 | ((b1 & 0xF0) << 4)
                for k in range((b1 & 0x0F) + MIN_MATCH):
                    emit(ring[(p + k) & _MASK])
    return bytes(out)


def pack_block(data: bytes, **options) -> bytes:
    """An SlhBlock: the magic followed by the encoded stream."""
    return MAGIC + encode(data, **options)


def unpack_block(block: bytes, capacity: int | None = None) -> bytes:
    if not block.startswith(MAGIC):
        raise ValueError("SlhBlock without the slh! magic")
    return decode(block[len(MAGIC):], capacity)
