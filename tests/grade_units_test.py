#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
"""vantry grade's parts on small data of their own: the picture comparison's tolerances, the
assignment file's checks, the reasons read off a crashed or stopped run, and the users that
gradings at the same time run their programs as.

usage: grade_units_test.py SOURCE-DIR
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(sys.argv.pop(1), "grade"))
from vantry_grade import assignment, judge, pictures, sandbox  # noqa: E402

import numpy  # noqa: E402


def canvas(width=40, height=30):
    return numpy.full((height, width, 3), 255, dtype=numpy.uint8)


def with_line(x=10, y0=5, y1=25, colour=(0, 0, 255), image=None):
    image = canvas() if image is None else image
    image[y0:y1, x] = colour
    return image


class Tolerance(unittest.TestCase):
    # what the submission drew | shift | color | pixels that are off (0: it passes)
    CASES = [
        ("the same", with_line(), 0, 0, 0),
        ("a line one pixel to the right", with_line(x=11), 0, 0, 40),
        ("a line one pixel to the right, shift 1", with_line(x=11), 1, 0, 0),
        ("a line two pixels to the right, shift 1", with_line(x=12), 1, 0, 40),
        ("a line two pixels down, shift 2", with_line(y0=7, y1=27), 2, 0, 0),
        ("a colour 10 levels off", with_line(colour=(10, 0, 245)), 0, 10, 0),
        ("a colour 10 levels off, color 9", with_line(colour=(10, 0, 245)), 0, 9, 20),
        ("no line, shift 3", canvas(), 3, 0, 20),
        ("a wrong colour, shift 1", with_line(colour=(255, 0, 0)), 1, 0, 20),
        ("one stray pixel, shift 1", with_line(image=with_line(x=30, y0=2, y1=3)), 1, 0, 1),
    ]

    def test_table(self):
        reference = with_line()
        for name, drawn, shift, color, off in self.CASES:
            with self.subTest(name):
                count, mask = pictures.compare(reference, drawn, shift, color)
                self.assertEqual(count, off)
                self.assertEqual(mask is None, off == 0)
                if mask is not None:
                    self.assertEqual(int(mask.sum()), off)

    def test_png_round_trip_and_difference(self):
        with tempfile.TemporaryDirectory() as folder:
            from PIL import Image
            a, b = with_line(), with_line(x=12)
            for name, image in (("a.png", a), ("b.png", b)):
                Image.fromarray(image.astype(numpy.uint8)).save(os.path.join(folder, name))
            loaded = pictures.load(os.path.join(folder, "b.png"))
            self.assertTrue((loaded[..., :3] == b).all())
            count, mask = pictures.compare(pictures.load(os.path.join(folder, "a.png")), loaded, 1, 0)
            pictures.difference(a, b, mask, os.path.join(folder, "d.png"))
            shown = numpy.asarray(Image.open(os.path.join(folder, "d.png")))
            self.assertEqual(int((shown == (220, 0, 0)).all(axis=2).sum()), count)
            with open(os.path.join(folder, "bad.png"), "wb") as f:
                f.write(b"Error: no picture\n")
            with self.assertRaises(pictures.PictureError):
                pictures.load(os.path.join(folder, "bad.png"))


class AssignmentFile(unittest.TestCase):
    def load(self, text, files=("input.txt",)):
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "reference"))
            for name in files:
                open(os.path.join(folder, name), "w").close()
            path = os.path.join(folder, "assignment.toml")
            with open(path, "w") as f:
                f.write(text)
            return assignment.load(path)

    def test_defaults_and_shared_settings(self):
        task = self.load('reference = "reference"\ntime-limit = 3\npictures = { shift = 1 }\n'
                         '[[test]]\nname = "one"\ninput = "input.txt"\npoints = 2\n'
                         '[[test]]\ninput-text = "5\\n"\ntime-limit = 1\ntranscript = "trailing-whitespace"\n')
        one, two = task.tests
        self.assertEqual((one.name, one.points, one.time_limit, one.pictures.shift), ("one", 2, 3, 1))
        self.assertEqual((two.name, two.points, two.time_limit, two.transcript), ("test 2", 1, 1, "trailing-whitespace"))
        self.assertEqual((one.memory_limit.bytes, one.output_limit.text), (512 * 1000**2, "10 MB"))
        self.assertEqual((one.folder_limit.bytes, one.folder_limit.text), (64 * 1000**2, "64 MB"))
        capped = self.load('reference = "reference"\nfolder-limit = "2 MiB"\n[[test]]\n[[test]]\nfolder-limit = 4096\n')
        self.assertEqual([t.folder_limit.bytes for t in capped.tests], [2 << 20, 4096])
        self.assertEqual(task.max_points, 3)

    # the file | the end of its message
    MISTAKES = [
        ('reference = "reference"\n', "test: no tests: add at least one [[test]] table"),
        ('[[test]]\n', "reference: give either reference (the solution's folder) or recorded (its recorded runs), not both or neither"),
        ('reference = "reference"\n[[test]]\nimput = "input.txt"\n', "test 1: imput: unknown key"),
        ('reference = "reference"\n[[test]]\ninput = "missing.txt"\n', "no such file:"),
        ('reference = "reference"\nmemory-limit = "lots"\n[[test]]\n', 'expected a size such as "10 MB" or "512 MiB"'),
        ('reference = "reference"\n[[test]]\nfolder-limit = "0 MB"\n', 'folder-limit: expected a size such as "10 MB"'),
        ('reference = "reference"\n[[test]]\nscreen = "big"\n', 'expected WIDTHxHEIGHT or WIDTHxHEIGHT@DPI, as "1024x768@96"'),
        ('reference = "reference"\n[[test]]\npictures = { move = 1 }\n', "pictures.move: unknown key"),
        ('reference = "reference"\n[[test]]\nname = "a"\n[[test]]\nname = "a"\n', "test 2: a second test named 'a'"),
        ('reference = "reference"\n[[test]]\ntime-limit = 0\n', "time-limit: must be more than 0"),
        ('reference = "reference"\n[[test]]\nseed = 3000000000\n', "seed: expected a whole number that an int holds"),
        ('reference = "reference"\n[[test]]\nseed = "7"\n', "seed: expected a whole number that an int holds"),
        ('reference = "reference"\n[[test\n', "not a TOML file:"),
    ]

    def test_mistakes(self):
        for text, message in self.MISTAKES:
            with self.subTest(text):
                with self.assertRaises(assignment.AssignmentError) as caught:
                    self.load(text)
                self.assertIn(message, str(caught.exception))


@unittest.skipUnless(os.geteuid() == 0, "the runs get users of their own only as root")
class Users(unittest.TestCase):
    def test_gradings_at_the_same_time_never_share_a_user(self):
        # A process limit counts every process of a user: a fork loop in one grading must not
        # stop the runs of another one going on beside it.
        first = sandbox.Sandbox("/usr", 3)
        second = sandbox.Sandbox("/usr", 3)
        try:
            self.assertEqual(first.uids.qsize(), 3)
            self.assertFalse(set(first.uids.queue) & set(second.uids.queue))
            kept = set(second.uids.queue)
            second.release_users()
            third = sandbox.Sandbox("/usr", 3)
            self.assertEqual(set(third.uids.queue), kept)
            third.release_users()
        finally:
            first.release_users()
            second.release_users()


class Reasons(unittest.TestCase):
    TEST = None

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "reference"))
            path = os.path.join(folder, "a.toml")
            with open(path, "w") as f:
                f.write('reference = "reference"\n[[test]]\n')
            cls.TEST = assignment.load(path).tests[0]

    # status | transcript | the words
    ENDINGS = [
        (2, "", "exit(2)"),
        (139, "Number: Error: the program was stopped by SIGSEGV (segmentation fault)\n"
              "  null pointer dereference (address 0x4)\n  at null.cpp:22 in Main\n", "crashed: null pointer at null.cpp:22"),
        (136, "Error: the program was stopped by SIGFPE (arithmetic error)\n  integer division by zero\n"
              "  at divide.cpp:11 in Main\n", "crashed: division by zero at divide.cpp:11"),
        (134, "Error: the program was stopped by SIGABRT (aborted)\n"
              "  index 3 is out of range for a std::vector of size 3\n  at index.cpp:9 in Sum\n  at index.cpp:15 in Main\n",
         "crashed: index 3 is out of range for a std::vector of size 3 at index.cpp:9"),
        (139, "Error: the program was stopped by SIGSEGV (segmentation fault)\n", "crashed: SIGSEGV"),
        (137, "", "killed by SIGKILL"),
        (1, "Error: StringToReal called on illegal number twelve\n  at marks.cpp:8 in Main\n",
         "exit(1) after an error: StringToReal called on illegal number twelve at marks.cpp:8"),
        (1, "Error: std::bad_alloc: std::bad_alloc\n", "ran out of memory (the limit is 512 MB)"),
        (153, "", "output over the 10 MB limit"),
    ]

    def test_endings(self):
        for status, transcript, words in self.ENDINGS:
            with self.subTest(words):
                run = judge.Run(folder="", status=status, transcript=transcript.encode())
                self.assertEqual(judge.ending(run, self.TEST, "events.txt"), words)

    STACK = """TID 3:
#0  0x00007f2d82eaa3bc __pthread_mutex_lock@GLIBC_2.2.5
    ./nptl/pthread_mutex_lock.c:48:5
#1  0x000055a4ac40b898 vantry::gfx::(anonymous namespace)::HeadlessWindow::readPointer()
#2  0x000055a4ac3d2db6 {call}
#3  0x000055a4ac3d2c75 Main()
    /grading/source/main.cpp:6:30
#4  0x000055a4ac3d857f vantry::mainWrapper()
"""

    def test_doing(self):
        for call, words in (("MouseButtonIsDown()", "waiting for a mouse press"),
                            ("WaitForMouseUp()", "waiting for the mouse button to come up"),
                            ("Count(int)", "running, at main.cpp:6 in Main")):
            with self.subTest(call):
                self.assertEqual(judge.doing(self.STACK.format(call=call)), words)
        self.assertIsNone(judge.doing(""))


if __name__ == "__main__":
    unittest.main()
