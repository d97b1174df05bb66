#!/usr/bin/env python3
"""Checks for the include-layer checker, on small source trees, and on this one.

    python3 -m unittest discover -s tools/layers -p 'test_*.py'
"""
import os
import pathlib
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def tree(files):
    """A temporary source tree holding these files (path -> text)."""
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        target = pathlib.Path(folder.name) / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text)
    return folder


class CheckLayers(unittest.TestCase):
    def problems(self, files):
        with tree(files) as root:
            return check_layers.check(root)

    def test_each_library_only_in_its_own_engine_folder(self):
        allowed = {
            "src/engine/sdl/Window.cpp": "#include <SDL2/SDL.h>\n#include <AL/al.h>\n",
            "src/engine/physics/World.cpp": "#include <box2d/box2d.h>\n",
        }
        self.assertEqual(self.problems(allowed), [])
        for path, line in [
            ("src/player/Hero.cpp", "#include <SDL2/SDL.h>"),
            ("src/engine/core/Engine.cpp", "#include <SDL.h>"),
            ("tests/hero_test.cpp", "  #  include <box2d/b2_body.h>"),
            ("src/engine/audio/Sound.cpp", "#include <AL/alc.h>"),
            ("bench/b.cpp", "#include <box2d/box2d.h>"),
        ]:
            with self.subTest(path=path):
                found = self.problems({path: line + "\n"})
                self.assertEqual(len(found), 1, found)
                self.assertIn(path, found[0])

    def test_engine_never_includes_game_code_or_a_front_end(self):
        found = self.problems({
            "src/engine/core/Engine.cpp": '#include "player/NewPlayer.h"\n#include "engine/sdl/Window.h"\n',
            "src/engine/sdl/Game.cpp": '#include "engine/web/WebPlatform.h"\n#include "engine/core/Engine.h"\n',
        })
        self.assertEqual(len(found), 2, found)
        self.assertTrue(all(p.startswith("src/engine/core/Engine.cpp") for p in found))

    def test_game_code_sees_no_front_end_and_no_header_that_exposes_a_library(self):
        found = self.problems({
            "src/engine/physics/WorldImpl.h": "#include <box2d/box2d.h>\n",
            "src/combat/Drone.cpp": '#include "engine/physics/WorldImpl.h"\n#include "engine/sdl/Input.h"\n'
                                    '#include "engine/physics/Rigidbody2D.h"\n',
            "tests/world_test.cpp": '#include "engine/physics/WorldImpl.h"\n',
        })
        self.assertEqual(len(found), 2, found)
        self.assertTrue(all(p.startswith("src/combat/Drone.cpp") for p in found))

    def test_game_folders_never_include_each_other_round_a_loop(self):
        one_way = {
            "src/physics/Body.h": "",
            "src/player/Hero.cpp": '#include "physics/Body.h"\n#include "player/Hero.h"\n',
            "src/combat/Enemy.cpp": '#include "player/Hero.h"\n',
            "src/flow/Menu.cpp": '#include "player/Hero.h"\n',
        }
        self.assertEqual(self.problems(one_way), [])
        for name, extra, loop in [
            ("both ways", {"src/player/Kick.cpp": '#include "combat/Enemy.h"\n'}, "player -> combat -> player"),
            ("round four", {"src/physics/Body.cpp": '#include "items/Coin.h"\n',
                            "src/items/Coin.cpp": '#include "combat/Enemy.h"\n'},
             "physics -> items -> combat -> player -> physics"),
        ]:
            with self.subTest(name):
                found = self.problems({**one_way, **extra})
                self.assertTrue(any(loop in p for p in found), found)
                # Only includes on the loop are named: the menu's one-way include is not.
                self.assertFalse(any(p.startswith("src/flow/") for p in found), found)
                self.assertTrue(any(p.startswith(next(iter(extra))) for p in found), found)

    def test_a_new_source_folder_must_be_placed_among_the_game_folders(self):
        found = self.problems({"src/hud/Bar.cpp": '#include "player/Hero.h"\n', "src/player/Hero.h": ""})
        self.assertEqual(found, ["src/hud/: a folder the layer check does not know; add it to GAME_FOLDERS"])

    def test_this_source_tree_keeps_its_layers(self):
        self.assertEqual(check_layers.check(ROOT), [])


if __name__ == "__main__":
    unittest.main()
