"""The end key (F4) in the real client, headless: it leaves full screen, shows the task bar
and the bubble "激活 / 是否激活程序"; the action key answers "激活" (full screen again) and
goes no further (the focused "连接" of the host chooser does not connect); a second end key
asks again;
the right soft key answers "取消" and leaves the task bar, until the next activation."""

from __future__ import annotations

import unittest

from qdclient import Client

BUBBLE = "Notification [激活] 是否激活程序"


class EndKeyTest(unittest.TestCase):
    def test_end_key_bubble_and_full_screen(self):
        settings = {"sys-hostset-show": "true"}
        # The keys are handled before the script's next line runs; where the step shows
        # something, the script awaits it.
        shown = f'until "{BUBBLE.split(" ", 1)[1]}" 5000'
        steps = [("start", []), ("f4", ["key f4", shown]), ("enter", ["key enter"]),
                 ("again", ["key f4", shown]), ("cancel", ["key f2"]),
                 ("activated", ["deactivate", "activate"])]
        with Client(settings) as client:
            script = ["until 服务器设置 30000"]
            for name, keys in steps:
                script += keys + [f"dump {client.path(name + '.txt')}"]
            run = client.run(script, timeout=90)
            self.assertFalse(run.timed_out, run.stderr)
            self.assertEqual(run.sanitizer_errors, [], run.stderr)
            self.assertEqual(run.returncode, 0, run.stderr)
            dumps = {name: client.dump_text(name + ".txt") for name, _ in steps}
            expect = {"start": (False, False), "f4": (True, True), "enter": (False, False),
                      "again": (True, True), "cancel": (False, True), "activated": (False, False)}
            for name, (bubble, task_bar) in expect.items():
                self.assertEqual(BUBBLE in dumps[name], bubble, f"{name}:\n{dumps[name]}")
                self.assertEqual("TaskBar [服务器设置]" in dumps[name], task_bar,
                                 f"{name}:\n{dumps[name]}")
            # The Return that answered the bubble did not press the focused "连接".
            first_line = dumps["start"].splitlines()[0]
            self.assertIn('screen Form "服务器设置"', first_line)
            for name in expect:
                self.assertEqual(dumps[name].splitlines()[0], first_line, name)


if __name__ == "__main__":
    unittest.main()
