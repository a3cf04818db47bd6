"""The form pages' answers: the login and the stock search submissions, and the form-field
scrambler the servers share with the client (written from its rule, not from the client).

Scrambler (key strings of 8 digits; text in code page 936):
    interleave(a, b) = a[0] b[0] a[1] b[1] ...; where b runs out, the position's last digit
    scramble(value) = interleave(base64(interleave(value, key1)), base64(key2 + key3))
    unscramble(text) = the even positions of base64-decode(the even positions of text),
                       after "%3D" is read as "="; the keys take no part.

The login page's test account is user "test" with password "123456"; its answer names the
user and says whether the password matched, never showing it.
"""

from __future__ import annotations

import base64

from .pages import Answer, Router, page_answer, result_page, simple_page
from .request import Request

LOGIN_PATH = "/login.jsp"
SEARCH_PATH = "/search.jsp"
TEST_USER, TEST_PASSWORD = "test", "123456"
CODE_PAGE = "gbk"


def interleave(a: str, b: str) -> str:
    out = []
    for i, ch in enumerate(a):
        out.append(ch)
        out.append(b[i] if i < len(b) else str(i % 10))
    return "".join(out)


def scramble(key1: str, key2: str, key3: str, value: str) -> str:
    first = base64.b64encode(interleave(value, key1).encode(CODE_PAGE, "replace")).decode()
    second = base64.b64encode((key2 + key3).encode(CODE_PAGE, "replace")).decode()
    return interleave(first, second)


def unscramble(text: str) -> str:
    text = text.replace("%3D", "=")
    if len(text) % 2:
        return ""
    try:
        raw = base64.b64decode(text[0::2])
    except ValueError:
        return ""
    raw = raw.split(b"\0", 1)[0]
    return raw.decode(CODE_PAGE, "replace")[0::2]


def login_answer(req: Request) -> Answer:
    fields = dict(req.pairs)
    user = fields.get("user", "")
    password = unscramble(fields.get("pwd", ""))
    ok = user == TEST_USER and password == TEST_PASSWORD
    lines = [f"用户：{user}", "密码正确" if ok else "密码错误"]
    if "acct" in fields:
        lines.append(f"资金账号：{unscramble(fields['acct'])}")
    back = '<cmd><commanditem caption="返回" action="back(1)"/></cmd>'
    return page_answer(req, simple_page("登录成功" if ok else "登录失败", lines, back))


def register(router: Router) -> None:
    router.add_route(LOGIN_PATH, login_answer)
    router.add_route(SEARCH_PATH, result_page)

