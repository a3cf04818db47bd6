# A click on the probe's SDL window while another window has the focus, as a window manager
# delivers it: the focus moves to the window, then the button press arrives. Sent straight
# through libX11 (no window manager or input tool needed); DISPLAY names the Xvfb. Then the
# window's close button ends the probe.
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
class Button(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int),
                ("y", ctypes.c_int), ("x_root", ctypes.c_int), ("y_root", ctypes.c_int),
                ("state", ctypes.c_uint), ("button", ctypes.c_uint), ("same_screen", ctypes.c_int),
                ("pad", ctypes.c_long * 24)]
class Close(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
def find():
    r, p, kids, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
    for i in range(n.value):
        name = ctypes.c_char_p()
        if x.XFetchName(d, kids[i], ctypes.byref(name)) and name.value == b"QD Pilot":
            return kids[i]
    return 0
due = time.time() + 10
while not (win := find()) and time.time() < due:
    time.sleep(0.05)
if not win:
    sys.exit("no window")
time.sleep(0.5)
x.XWarpPointer(d, 0, win, 0, 0, 0, 0, 100, 100)
x.XSetInputFocus(d, 0, 0, 0)  # no focus: the window is inactive
x.XSync(d, 0)
time.sleep(0.5)
def button(kind, state):
    e = Button(type=kind, send_event=1, display=d, window=win, root=root, x=100, y=100,
               state=state, button=1, same_screen=1)
    x.XSendEvent(d, win, 1, 1 << (kind - 2), ctypes.byref(e))
x.XSetInputFocus(d, win, 2, 0)  # the click that brings it up: focus, then the press
button(4, 0)
x.XSync(d, 0)
time.sleep(0.3)
button(5, 1 << 8)
x.XSync(d, 0)
time.sleep(0.5)
protocols = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
close = Close(type=33, send_event=1, display=d, window=win, message_type=protocols, format=32)
close.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, win, 0, 0, ctypes.byref(close))
x.XSync(d, 0)
