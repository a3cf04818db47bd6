// Window message numbers, virtual-key codes and the parameter packing of the phone's window
// system. Values are the platform's own, so code written against them reads as it did there.
#pragma once

#include <cstdint>

namespace plat {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr unsigned LOWORD(uintptr_t v) {
    return unsigned(v & 0xffff);
}
constexpr unsigned HIWORD(uintptr_t v) {
    return unsigned((v >> 16) & 0xffff);
}
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) {
    return WPARAM((lo & 0xffff) | ((hi & 0xffff) << 16));
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return LPARAM(uint32_t((unsigned(lo) & 0xffff) | ((unsigned(hi) & 0xffff) << 16)));
}
// Signed client coordinates of a stylus message.
constexpr int GET_X_LPARAM(LPARAM l) {
    return int(int16_t(l & 0xffff));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return int(int16_t((l >> 16) & 0xffff));
}

enum : unsigned {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    // First private message number; the frame's own message is WM_USER + 120 (1144).
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// WM_ACTIVATE: low word of wParam; the high word is non-zero when the window is minimised.
enum : unsigned { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// WM_SIZE: wParam.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// WM_SYSCOMMAND: wParam.
enum : unsigned {
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};

// Window::show commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

// Key message flags: the high word of lParam, which the key handlers receive as `flags`.
// KF_REPEAT is lParam bit 30, "previous key state": set on auto-repeated key-downs and on
// every key-up; KF_UP (bit 31) is set on key-ups.
enum : unsigned { KF_EXTENDED = 0x0100, KF_REPEAT = 0x4000, KF_UP = 0x8000 };

constexpr LPARAM makeKeyLParam(unsigned repeatCount, unsigned flags) {
    return LPARAM(uint32_t((repeatCount & 0xffff) | ((flags & 0xffff) << 16)));
}

enum : unsigned { MK_LBUTTON = 0x0001 };

// Virtual-key codes. Digits and letters are their upper-case ASCII codes ('0'..'9',
// 'A'..'Z'). The phone's keypad sends, as Windows Mobile phones do: the soft keys as F1/F2,
// the action key as VK_RETURN, the talk and end keys as F3/F4, '*' as F8 (VK_TSTAR) and '#'
// as F9 (VK_TPOUND); every key that makes a character is followed by its WM_CHAR.
enum : unsigned {
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_EXECUTE = 0x2B,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F12 = 0x7B,

    VK_TSOFT1 = VK_F1,
    VK_TSOFT2 = VK_F2,
    VK_TTALK = VK_F3,
    VK_TEND = VK_F4,
    VK_TSTAR = VK_F8,
    VK_TPOUND = VK_F9,
    VK_TACTION = VK_RETURN,
};

// The character a key-down produces (as the message loop's translation makes WM_CHAR), or 0.
constexpr char16_t charForKey(unsigned vk) {
    if (vk >= '0' && vk <= '9') return char16_t(vk);
    if (vk >= 'A' && vk <= 'Z') return char16_t(vk - 'A' + 'a');
    switch (vk) {
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return u' ';
        case VK_TSTAR:
            return u'*';
        case VK_TPOUND:
            return u'#';
        default:
            return 0;
    }
}

}  // namespace plat
