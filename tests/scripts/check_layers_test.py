"""The layer check on small source trees made for each case."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class CheckLayersTest(unittest.TestCase):
    def check(self, files):
        """Writes `files` (path: text) into a fresh src/; the exit code and everything printed."""
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as f:
                    f.write(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
                code = check_layers.main(["--src", src])
            return code, out.getvalue()

    def test_folders_that_include_downwards_pass(self):
        code, out = self.check({
            "platform/Engine.h": "#pragma once\n#include <vector>\n",
            "core/Base.h": '#include "platform/Engine.h"\n',
            "game/Play.cpp": '#include "core/Base.h"\n#include "platform/Engine.h"\n#include "missing/Elsewhere.h"\n',
            "app/scenes/Scenes.h": '#include "game/Play.h"\n',
            "launcher/Launcher.cpp": '#include "app/scenes/Scenes.h"\n',
            "main.cpp": '#include "launcher/Launcher.h"\n#include "platform/sdl/Backend.h"\n',
            "platform/sdl/Backend.h": "#pragma once\n",
        })
        self.assertEqual(code, 0, out)
        self.assertIn("no cycle", out)

    def test_a_cycle_is_named_by_the_include_lines_that_close_it(self):
        code, out = self.check({
            "ads/Banner.cpp": '#include "ads/Banner.h"\n\n#include "profile/Data.h"\n',
            "ads/Banner.h": "#pragma once\n",
            "profile/Data.cpp": '// the store tells the ads\n#include "ads/Banner.h"\n',
            "profile/Data.h": "#pragma once\n",
            "util/Text.h": '#include "profile/Data.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("cycle among 2 folders: ads, profile", out)
        self.assertIn('src/ads/Banner.cpp:3: #include "profile/Data.h"', out)
        self.assertIn('src/profile/Data.cpp:2: #include "ads/Banner.h"', out)
        self.assertNotIn("src/util/Text.h:1", out.split("cycle among")[1])

    def test_a_longer_cycle_names_every_step(self):
        code, out = self.check({
            "a/A.h": '#include "b/B.h"\n',
            "b/B.h": '#include "c/C.h"\n',
            "c/C.h": '#include "a/A.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("a -> b -> c -> a", out)
        for line in ('src/a/A.h:1: #include "b/B.h"', 'src/b/B.h:1: #include "c/C.h"', 'src/c/C.h:1: #include "a/A.h"'):
            self.assertIn(line, out)

    def test_an_include_next_to_the_file_is_resolved_there_first(self):
        # "Data.h" beside profile/Data.cpp is the profile's own, not ads/Data.h.
        code, out = self.check({
            "profile/Data.cpp": '#include "Data.h"\n',
            "profile/Data.h": "#pragma once\n",
            "Data.h": "#pragma once\n",
            "ads/Banner.cpp": '#include "profile/Data.h"\n',
            "ads/Data.h": "#pragma once\n",
        })
        self.assertEqual(code, 0, out)

    def test_only_the_builders_and_the_composition_root_include_the_scenes(self):
        code, out = self.check({
            "app/scenes/Scenes.h": "#pragma once\n",
            "app/scenes/GameScene.cpp": '#include "app/scenes/Scenes.h"\n',
            "launcher/Launcher.cpp": '#include "app/scenes/Scenes.h"\n',
            "game/Bot.cpp": '#include "app/scenes/Scenes.h"\n',
            "app/Flow.cpp": '#include "app/scenes/Scenes.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn('src/game/Bot.cpp:1: #include "app/scenes/Scenes.h"', out)
        self.assertIn('src/app/Flow.cpp:1: #include "app/scenes/Scenes.h"', out)
        self.assertNotIn("GameScene.cpp", out)
        self.assertNotIn("Launcher.cpp", out)

    def test_only_the_backend_and_the_composition_root_include_sdl(self):
        code, out = self.check({
            "platform/sdl/SdlAudio.h": "#pragma once\n",
            "platform/sdl/SdlAudio.cpp": '#include "platform/sdl/SdlAudio.h"\n',
            "launcher/Launcher.cpp": '#include "platform/sdl/SdlAudio.h"\n',
            "app/Boot.cpp": '#include "platform/sdl/SdlAudio.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn('src/app/Boot.cpp:1: #include "platform/sdl/SdlAudio.h"', out)
        self.assertNotIn("Launcher.cpp", out)


if __name__ == "__main__":
    unittest.main()
