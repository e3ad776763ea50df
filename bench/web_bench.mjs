// Figures of the browser build in headless chromium with a phone's screen:
// what a first visit downloads (gzip, as a static host serves it), the time
// from navigation to the first drawn frame, the cost of a drawn play frame
// with the CPU slowed four times and the share of the main thread the sound
// takes meanwhile, and frames drawn and main-thread work while the menu idles,
// with what that work was. The sound plays as it does once the player has
// touched the page.
//   node web_bench.mjs URL SITE_DIR
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const require = createRequire(path.join(process.env.KELVANO_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");
const [url, site] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
  "--autoplay-policy=no-user-gesture-required",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvano-bench-"));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
  userDataDir: profile, protocolTimeout: 120000 });
const firstFrame = (page) => page.waitForFunction(() => Module.kelvanoFirstFrame !== undefined, { timeout: 30000 })
  .then(() => page.evaluate(() => Module.kelvanoFirstFrame));
try {
  // 1. A first visit: every file the page and its service worker fetch.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    const fetched = new Set();
    page.on("request", (r) => fetched.add(new URL(r.url()).pathname));
    context.on("targetcreated", async (t) => {
      if (t.type() !== "service_worker") return;
      const worker = await t.worker();
      if (worker) worker.client.on("Network.requestWillBeSent", (e) => fetched.add(new URL(e.request.url).pathname));
    });
    await page.goto(url, { waitUntil: "load" });
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1000);
    let raw = 0, gz = 0;
    const rows = [];
    // The service worker fetches the whole build on the first visit, whether
    // the page asked for a file yet or not.
    const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
    for (const f of JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1])) fetched.add("/" + f.replace(/^\.\//, ""));
    fetched.add("/sw.js");
    for (const p of [...fetched].sort()) {
      if (p !== "/" && fetched.has("/") && p === "/index.html") continue;
      const file = path.join(site, p === "/" ? "index.html" : p.slice(1));
      if (!fs.existsSync(file)) continue;
      const data = fs.readFileSync(file);
      const z = zlib.gzipSync(data, { level: 6 }).length;
      raw += data.length;
      gz += z;
      rows.push(`  ${p.padEnd(24)} ${String(data.length).padStart(9)} B  gzip ${String(z).padStart(9)} B`);
    }
    console.log("first visit, files fetched:\n" + rows.join("\n"));
    console.log(`first visit transfer (gzip): ${(gz / 1e6).toFixed(3)} MB (${(raw / 1e6).toFixed(3)} MB uncompressed)`);
    await context.close();
  }

  // 2. Navigation start to the first drawn frame, fresh visits and reloads.
  {
    const cold = [], warm = [];
    for (let i = 0; i < 7; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
      await page.goto(url, { waitUntil: "load" });
      cold.push(await firstFrame(page));
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload({ waitUntil: "load" });
      warm.push(await firstFrame(page));
      await context.close();
    }
    console.log(`navigation start to first drawn frame, first visit: median ${quantile(cold, 0.5).toFixed(0)} ms ` +
      `(${cold.map((x) => x.toFixed(0)).join(", ")})`);
    console.log(`navigation start to first drawn frame, later visit: median ${quantile(warm, 0.5).toFixed(0)} ms ` +
      `(${warm.map((x) => x.toFixed(0)).join(", ")})`);
  }

  // 3. Drawn frames of the play scene, CPU slowed four times; 4. the idle menu.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.goto(url + "?args=--autoplay%201%20--seed%203", { waitUntil: "load" });
    await firstFrame(page);
    const gl = await page.evaluate(() => typeof GLctx !== "undefined" && !!GLctx);
    await sleep(3000);  // past the loading scene, into play
    // The sound's share: SDL's audio callback (the game's mix, the format and
    // rate conversion, the copy to the browser) runs on the main thread.
    const sound = await page.evaluate(() => {
      const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
      if (!node || !node.onaudioprocess) return "no audio device";
      const inner = node.onaudioprocess;
      window.kelvanoSoundMs = 0;
      window.kelvanoSoundCalls = 0;
      node.onaudioprocess = (e) => {
        const t = performance.now();
        inner(e);
        window.kelvanoSoundMs += performance.now() - t;
        window.kelvanoSoundCalls++;
      };
      return `${Module.SDL2.audioContext.sampleRate} Hz, ${node.bufferSize} frames a call, ${Module.SDL2.audioContext.state}`;
    });
    await page.emulateCPUThrottling(4);
    await page.evaluate(() => Module._kelvano_web_frame_reset());
    const playBusyBefore = (await page.metrics()).TaskDuration;
    const soundBefore = await page.evaluate(() => [window.kelvanoSoundMs || 0, window.kelvanoSoundCalls || 0]);
    await sleep(6000);
    const playBusyAfter = (await page.metrics()).TaskDuration;
    const soundAfter = await page.evaluate(() => [window.kelvanoSoundMs || 0, window.kelvanoSoundCalls || 0]);
    const [frames, draws] = await page.evaluate(() => {
      const f = [], d = [];
      for (let i = 0; i < Module._kelvano_web_frame_samples(); i++) {
        f.push(Module._kelvano_web_frame_ms(i));
        d.push(Module._kelvano_web_draw_ms(i));
      }
      return [f, d];
    });
    await page.emulateCPUThrottling(1);
    const where = `play scene at 390 x 844, pixel ratio 3, CPU 4x slower (${gl ? "WebGL" : "software"}), ${frames.length} drawn frames`;
    console.log(`${where}: drawing median ${quantile(draws, 0.5).toFixed(2)} ms, p95 ${quantile(draws, 0.95).toFixed(2)} ms`);
    console.log(`${where}: whole frame (game, bot and drawing) median ${quantile(frames, 0.5).toFixed(2)} ms, ` +
      `p95 ${quantile(frames, 0.95).toFixed(2)} ms`);
    const soundMs = soundAfter[0] - soundBefore[0];
    const busyMs = (playBusyAfter - playBusyBefore) * 1000;
    console.log(`play, CPU 4x slower: sound (${sound}) ${soundAfter[1] - soundBefore[1]} calls in 6 s, ` +
      `${(soundMs / 6000 * 100).toFixed(2)} % of the time, ${(soundMs / busyMs * 100).toFixed(1)} % of the main thread's work`);
    // The same six seconds later on, the level still playing: the sound once
    // its first seconds are over.
    if (await page.evaluate(() => window.kelvanoExitStatus === undefined)) {
      await page.emulateCPUThrottling(4);
      const busy0 = (await page.metrics()).TaskDuration;
      const sound0 = await page.evaluate(() => window.kelvanoSoundMs || 0);
      await sleep(6000);
      const busy1 = (await page.metrics()).TaskDuration;
      const sound1 = await page.evaluate(() => window.kelvanoSoundMs || 0);
      await page.emulateCPUThrottling(1);
      const ended = await page.evaluate(() => window.kelvanoExitStatus !== undefined);
      console.log(`play, CPU 4x slower, 6 s later${ended ? " (the level ended meanwhile)" : ""}: sound ` +
        `${((sound1 - sound0) / 6000 * 100).toFixed(2)} % of the time, ` +
        `${((sound1 - sound0) / ((busy1 - busy0) * 1000) * 100).toFixed(1)} % of the main thread's work`);
    }

    // The level is won by now (or soon): the menu of the next level then idles.
    await page.waitForFunction(() => window.kelvanoExitStatus !== undefined, { timeout: 60000 });
    await page.waitForFunction(() => Module._kelvano_web_storage_synced() === 1, { timeout: 15000 });
    await page.goto(url, { waitUntil: "load" });
    await firstFrame(page);
    await sleep(6000);  // the menu's loading bar and its entry motion end
    const before = await page.evaluate(() => Module._kelvano_web_drawn_frames());
    const busyBefore = (await page.metrics()).TaskDuration;
    await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline"] });
    await sleep(5000);
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
    const busyAfter = (await page.metrics()).TaskDuration;
    const after = await page.evaluate(() => Module._kelvano_web_drawn_frames());
    // The page's main thread: every task it ran, the game's frames among them.
    console.log(`idle menu: ${after - before} frames drawn in 5 s, main thread busy ` +
      `${((busyAfter - busyBefore) / 5 * 100).toFixed(2)} % of the time`);
    // What woke the page's main thread: timers, animation frames, the sound's
    // callbacks and the rest, by the kind of task.
    // The page's main thread is the renderer's main thread that ran the game's script.
    const mains = new Set(trace.traceEvents.filter((e) => e.name === "thread_name" && e.args.name === "CrRendererMain")
      .map((e) => `${e.pid}:${e.tid}`));
    const game = trace.traceEvents.find((e) => mains.has(`${e.pid}:${e.tid}`) && e.args && e.args.data &&
      typeof e.args.data.url === "string" && e.args.data.url.endsWith("kelvano.js"));
    const kinds = new Map();
    for (const e of trace.traceEvents) {
      if (!game || e.pid !== game.pid || e.tid !== game.tid || e.ph !== "X" || !e.dur) continue;
      if (e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask") continue;
      let name = e.name;
      if (name === "FunctionCall" && e.args.data && e.args.data.functionName) name += " " + e.args.data.functionName;
      const k = kinds.get(name) || { count: 0, ms: 0 };
      k.count++;
      k.ms += e.dur / 1000;
      kinds.set(name, k);
    }
    console.log("idle menu, main thread's tasks in 5 s: " + ([...kinds].sort((a, b) => b[1].ms - a[1].ms).slice(0, 12)
      .map(([n, k]) => `${n} ${k.count}x ${k.ms.toFixed(1)} ms`).join(", ") || "none"));
    await context.close();
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
