#!/usr/bin/python3
"""The page that draws a set's tables (workflow/scripts/summary_page.py),
on tables written by hand: the cells read back as written, the bins count
every value once, a table from elsewhere with the two columns it needs is
drawn, and a table it cannot read ends the script with one line naming the
file and the reason."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "workflow", "scripts")
sys.path.insert(0, SCRIPTS)
import summary_page  # noqa: E402


def run_page(folder, summary_text, *options):
    summary = os.path.join(folder, "summary.tsv")
    with open(summary, "wb") as table:
        table.write(summary_text if isinstance(summary_text, bytes) else summary_text.encode())
    output = os.path.join(folder, "summary.html")
    done = subprocess.run([sys.executable, os.path.join(SCRIPTS, "summary_page.py"), "--summary", summary,
                           "--output", output, *options], capture_output=True, text=True)
    page = None
    if os.path.exists(output):
        with open(output, encoding="utf-8") as text:
            page = text.read()
    return done, page, summary


class Cells(unittest.TestCase):
    def test_escapes_read_back(self):
        cases = [("plain", "plain"), ("a\\tb", "a\tb"), ("line\\nnext\\r", "line\nnext\r"),
                 ("back\\\\n", "back\\n"), ("lone\\x", "lone\\x"), ("end\\", "end\\")]
        for written, meant in cases:
            with self.subTest(written=written):
                self.assertEqual(summary_page.unescaped(written), meant)


class Bins(unittest.TestCase):
    def test_every_value_counted_once(self):
        for values in ([41.2], [3.0, 3.0, 3.0], [0.1, 5.5, 5.5, 12.0, 99.9], [-2.5, 0.0, 2.5]):
            with self.subTest(values=values):
                edges = summary_page.bins_for(values)
                self.assertLessEqual(edges[0], min(values))
                self.assertGreater(edges[-1], max(values))
                self.assertEqual(sum(summary_page.counted(values, edges)), len(values))


class Pages(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tracefit.summary.")

    def tearDown(self):
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        os.rmdir(self.folder)

    def test_table_from_elsewhere_with_path_and_status_only(self):
        done, page, _ = run_page(self.folder, "status\tpath\nrefused\ta.pdb\nfailed\tb.cif\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("No structure was fitted", page)
        self.assertEqual(page.count('<tr class="status-'), 4)  # two in each table
        self.assertNotIn("<a href", page)

    def test_links_only_with_reports_and_only_fitted(self):
        text = ("path\tstatus\tresidues\tsegments\tbits_per_residue\tnull_bits_per_residue\tfolder\n"
                "d/1abc.pdb.gz\tok\t100\t7\t41.5\t44.0\tstructures/d/1abc.pdb.gz\n"
                "d/2xyz.cif\trefused\t\t\t\t\tstructures/d/2xyz.cif\n")
        done, page, _ = run_page(self.folder, text)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("<a href", page)
        done, page, _ = run_page(self.folder, text, "--reports")
        self.assertEqual(page.count("<a href"), 1)
        self.assertIn('<a href="structures/d/1abc.pdb.gz/1abc.html">', page)

    def test_unreadable_tables_end_with_one_line(self):
        cases = [("path\tstatus\nonly-one-cell\n", "line 2 has 1 cells, the header 2"),
                 ("path\tmessage\nx\ty\n", "no column status in the header"),
                 (b"path\tstatus\n\xff\tok\n", "not UTF-8 text (invalid start byte)")]
        for text, reason in cases:
            with self.subTest(text=text):
                done, page, summary = run_page(self.folder, text)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr, f"Error: {summary}: {reason}\n")
                self.assertIsNone(page)
        missing = os.path.join(self.folder, "none.tsv")
        done = subprocess.run([sys.executable, os.path.join(SCRIPTS, "summary_page.py"), "--summary", missing,
                               "--output", os.path.join(self.folder, "x.html")], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (1, f"Error: {missing}: No such file or directory\n"))


if __name__ == "__main__":
    unittest.main()
