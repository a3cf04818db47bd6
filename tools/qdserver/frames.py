"""Response frames as the client reads them.

A frame is a 10-byte little-endian header followed by a payload that may be stored,
zlib-compressed or an LZSS "slh!" block:

    offset 0  u8   channel        1/2 page answer, 6 page to show, 3 and 7..52 data
    offset 1  i16  request id     the request's "pageid=", 0 for unsolicited frames
    offset 3  i16  screen id      the request's "screenid="
    offset 5  u8   content kind   data channels: 2 markup block for the page, 3 page
    offset 6  u8   compression    1 SlhBlock, 2 zlib, other values stored
    offset 7  u8   expansion      decode buffer = payload size x this (0 and 255: 10)
    offset 8  u8   handler index  channel 3: the handler in the channel's list
    offset 9  u8   reserved

The decoded payload is a 4-byte little-endian length L, L data bytes and, on data
channels with content kind 2 or 3, a 4-byte length M and M markup bytes.
"""

from __future__ import annotations

import struct
import zlib
from dataclasses import dataclass

from . import lzss

HEADER = struct.Struct("<BhhBBBBB")
HEADER_SIZE = HEADER.size  # 10
MIN_FRAME = HEADER_SIZE + 4  # shorter frames are ignored by the client

CHANNEL_PAGE = 1
CHANNEL_SHOW_PAGE = 6

KIND_NONE = 0
KIND_MARKUP_BLOCK = 2
KIND_MARKUP_PAGE = 3

STORED, LZSS, ZLIB = "stored", "lzss", "zlib"
COMPRESSIONS = (STORED, ZLIB, LZSS)
_COMPRESSION_BYTE = {STORED: 0, LZSS: 1, ZLIB: 2}
_MAX_FACTOR = 254  # 255 would read as 10


def is_data_channel(channel: int) -> bool:
    return channel == 3 or 7 <= channel <= 52


def wrap16(value: int) -> int:
    """A request or screen id as the 16-bit signed header field carries it."""
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def build_payload(data: bytes, markup: bytes | None = None) -> bytes:
    payload = struct.pack("<i", len(data)) + data
    if markup is not None:
        payload += struct.pack("<i", len(markup)) + markup
    return payload


def compress(payload: bytes, method: str) -> tuple[int, bytes, int]:
    """(compression byte, body, expansion factor); stored when compressing cannot help.

    The factor is the smallest that gives the client's decode buffer room for the whole
    payload; a payload that would need more than the header can say is sent stored.
    """
    if method == STORED:
        return 0, payload, 1
    if method == ZLIB:
        body = zlib.compress(payload, 9)
    elif method == LZSS:
        body = lzss.pack_block(payload)
    else:
        raise ValueError(f"unknown compression {method!r}")
    factor = max(1, -(-len(payload) // len(body)))
    if factor > _MAX_FACTOR:
        return 0, payload, 1
    return _COMPRESSION_BYTE[method], body, factor


@dataclass
class Frame:
    channel: int
    request_id: int = 0
    screen_id: int = -1
    data: bytes = b""
    markup: bytes | None = None
    content_kind: int = KIND_NONE
    handler_index: int = 0

    def encode(self, compression: str = STORED, factor: int | None = None) -> bytes:
        """The frame's bytes; factor overrides the computed expansion factor."""
        payload = build_payload(self.data, self.markup)
        method, body, computed = compress(payload, compression)
        header = HEADER.pack(
            self.channel & 0xFF,
            wrap16(self.request_id),
            wrap16(self.screen_id),
            self.content_kind & 0xFF,
            method,
            computed if factor is None else factor & 0xFF,
            self.handler_index & 0xFF,
            0,
        )
        return header + body


@dataclass
class DecodedFrame:
    channel: int
    request_id: int
    screen_id: int
    content_kind: int
    compression: int
    factor: int
    handler_index: int
    data: bytes
    markup: bytes | None


def decode(frame: bytes) -> DecodedFrame:
    """Reads a frame back the way the client does; ValueError where the client drops it."""
    if len(frame) < MIN_FRAME:
        raise ValueError("frame shorter than 14 bytes")
    channel, rid, sid, kind, method, factor, index, _ = HEADER.unpack_from(frame)
    body = frame[HEADER_SIZE:]
    capacity = len(body) * (10 if factor in (0, 255) else factor)
    if method == 1:
        payload = lzss.unpack_block(body, capacity)
    elif method == 2:
        inflater = zlib.decompressobj()
        payload = inflater.decompress(body, capacity)
        if inflater.unconsumed_tail or not inflater.eof:
            raise ValueError("zlib payload does not fit its decode buffer")
    else:
        payload = body
    if len(payload) < 4:
        raise ValueError("decoded payload shorter than its length field")
    (length,) = struct.unpack_from("<i", payload)
    if length < 0 or length > len(payload) - 4:
        raise ValueError("data length outside the payload")
    data = payload[4 : 4 + length]
    markup = None
    if is_data_channel(channel) and kind in (2, 3) and len(payload) >= length + 8:
        (m,) = struct.unpack_from("<i", payload, 4 + length)
        if 0 <= m <= len(payload) - length - 8:
            markup = payload[8 + length : 8 + length + m]
    return DecodedFrame(channel, rid, sid, kind, method, factor, index, data, markup)
