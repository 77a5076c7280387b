#!/usr/bin/env python3
"""The include-rule check finds each kind of broken rule in a small tree, and passes a clean one."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_rules  # noqa: E402

CLEAN = {
    "engine/core/engine.hpp": "#pragma once\n",
    "engine/ui/button.hpp": '#include "engine/core/engine.hpp"\n',
    "engine/physics/world.cpp": "#include <box2d/box2d.h>\n",
    "engine/prefs/store.cpp": "#include <sqlite3.h>\n",
    "engine/backend/sdl/window.cpp": "#include <SDL.h>\n#include <hb.h>\n",
    "game/puzzle/reader.hpp": "#include <nlohmann/json_fwd.hpp>\n",
    "game/puzzle/reader.cpp": "#include <nlohmann/json.hpp>\n",
    "game/scenes/builder.cpp": '#include "game/puzzle/reader.hpp"\n',
}

# (what is wrong, extra files, a word the report must hold)
CASES = [
    ("two modules in a circle",
     {"engine/core/time.cpp": '#include "engine/ui/button.hpp"\n'},
     "engine/core -> engine/ui"),
    ("three modules in a circle",
     {"engine/audio/a.hpp": '#include "engine/input/b.hpp"\n',
      "engine/input/b.hpp": '#include "engine/tween/c.hpp"\n',
      "engine/tween/c.hpp": '#include "engine/audio/a.hpp"\n'},
     "circle"),
    ("a backend in a circle with a module",
     {"engine/backend/sdl/w.hpp": '#include "engine/render/r.hpp"\n',
      "engine/render/r.cpp": '#include "engine/backend/sdl/w.hpp"\n'},
     "engine/backend/sdl"),
    ("the engine includes the game",
     {"engine/ui/text.cpp": '#include "game/puzzle/reader.hpp"\n'},
     "the engine includes the game"),
    ("a component folder includes a scene builder",
     {"game/menu/boot.cpp": '#include "game/scenes/builder.hpp"\n'},
     "scene builder"),
    ("SDL outside its backend",
     {"game/menu/draw.cpp": "#include <SDL.h>\n"},
     "SDL.h belongs to engine/backend/sdl"),
    ("Box2D outside physics",
     {"engine/render/body.cpp": "#include <box2d/b2_body.h>\n"},
     "belongs to engine/physics"),
    ("SQLite outside prefs",
     {"game/profile/save.cpp": "#include <sqlite3.h>\n"},
     "belongs to engine/prefs"),
    ("the JSON library in a game header",
     {"game/ads/table.hpp": "#include <nlohmann/json.hpp>\n"},
     "game header includes nlohmann/json.hpp"),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


class IncludeRules(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            self.assertEqual(include_rules.check(root), [])

    def test_each_broken_rule_is_reported_with_its_place(self):
        for what, extra, word in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **extra})
                problems = include_rules.check(root)
                self.assertTrue(any(word in p for p in problems), f"{what}: got {problems}")
                self.assertTrue(all(":" in p for p in problems))


if __name__ == "__main__":
    unittest.main()
