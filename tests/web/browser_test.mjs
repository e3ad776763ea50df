// The browser build in Debian's chromium with a phone's screen and touch:
// the policy gate accepted by a touch, the back gesture asking before quitting
// (on the gate too) and Yes taking the player back where they came from, a
// hidden page standing still and silent, two fingers read at once, the first
// level played by the bot, progress kept across a reload (also one right after
// a win), an offline start from the service worker, the flags a link may carry,
// a first visit that downloads each file once, a phone with a notch: the
// interface inside its safe area, every tappable thing a fingertip wide (the
// settings' rows, sliders and haptics choices too); a haptics choice felt
// through navigator.vibrate with its pattern, from the player's touch; the
// control strip's buttons a fingertip wide with the left hand on; a tab
// closed mid-level that goes on with that level when it is opened again; and
// the system's wish for reduced motion followed at start and when it changes.
//   node browser_test.mjs URL SCREENSHOT_DIR [SERVER_LOG]
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.KELVANO_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");

const [url, shots, serverLog] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvano-chromium-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-default-apps", "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
  userDataDir: profile, protocolTimeout: 120000 });
const lines = [];
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent });
  // Every vibration the page asks for, with whether the player had touched the page by then.
  await page.evaluateOnNewDocument(() => {
    const real = typeof navigator.vibrate === "function" ? navigator.vibrate.bind(navigator) : null;
    window.kelvanoVibrations = [];
    navigator.vibrate = (pattern) => {
      window.kelvanoVibrations.push({ pattern: Array.from([].concat(pattern)),
        touched: navigator.userActivation ? navigator.userActivation.hasBeenActive : null });
      return real ? real(pattern) : true;
    };
  });
  const vibrations = () => page.evaluate(() => window.kelvanoVibrations);
  const events = [];  // the analytics events' console lines, with their kind
  page.on("console", (m) => {
    lines.push(m.text());
    if (/(Start|Complete|Restart)Level_\d/.test(m.text())) events.push(`${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));

  const started = async (what) => {
    await page.waitForFunction(() => Module.kelvanoFirstFrame !== undefined, { timeout: 30000 });
    check(true, `${what}: the game drew its first frame`);
  };
  const drawn = () => page.evaluate(() => Module._kelvano_web_drawn_frames());
  const file = (name) => page.evaluate((n) => {
    try { return FS.readFile("/persistent/" + n, { encoding: "utf8" }); } catch (e) { return null; }
  }, name);
  const synced = () => page.waitForFunction(() => Module._kelvano_web_storage_synced() === 1, { timeout: 15000 });
  // What the game shows that takes taps, and the frame's pieces, in CSS pixels.
  const ui = () => page.evaluate(() => {
    const ratio = canvas.width / canvas.clientWidth;
    return JSON.parse(Module.ccall("kelvano_web_ui", "string", [], [])).map((e) =>
      ({ ...e, x: e.x / ratio, y: e.y / ratio, w: e.w / ratio, h: e.h / ratio }));
  });
  const named = (items, name) => items.find((e) => e.name === name);
  const small = (items) => items.filter((e) => e.tap && (e.w < 44 - 0.01 || e.h < 44 - 0.01))
    .map((e) => `${e.name} ${e.w.toFixed(1)} x ${e.h.toFixed(1)}`);
  const centre = (e) => page.touchscreen.tap(Math.round(e.x + e.w / 2), Math.round(e.y + e.h / 2));
  // A stand-in advertisement may cover the game at a menu: closed as a player would.
  const withoutAd = async () => {
    for (let i = 0; i < 10; i++) {
      const close = named(await ui(), "Close");
      if (!close) return;
      await centre(close);
      await sleep(800);
    }
  };
  // Positions on a 390 x 844 phone, from the game's portrait layout.
  const tap = (fx, fy) => page.touchscreen.tap(Math.round(phone.width * fx), Math.round(phone.height * fy));

  // A hidden page as the browser reports it: the state and its event.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const exitStatus = () => page.evaluate(() => window.kelvanoExitStatus);

  // The server's own readiness probe came before the browser.
  const logStart = serverLog ? fs.statSync(serverLog).size : 0;
  // 1. First visit, from another page: the policy gate, accepted by a touch on its button.
  const cameFrom = url + "icon-192.png";
  await page.goto(cameFrom, { waitUntil: "load" });
  await page.goto(url, { waitUntil: "load" });
  await started("first visit");
  const size = await page.evaluate(() => [canvas.width, canvas.height, typeof GLctx !== "undefined" && !!GLctx]);
  check(size[0] === 390 * 3 && size[1] === 844 * 3, `the canvas fills the screen at its pixel ratio (${size[0]} x ${size[1]})`);
  check(size[2], "WebGL draws the canvas");
  await sleep(1000);
  await page.screenshot({ path: path.join(shots, "policy.png") });
  check((await vibrations()).length === 0, "nothing vibrates before the player's first touch");
  const gate = await ui();
  check(gate.some((e) => e.name.endsWith(" link")) && small(gate).length === 0,
    `the policy's link and button are a fingertip wide (${gate.filter((e) => e.tap)
      .map((e) => `${e.name} ${e.w.toFixed(0)} x ${e.h.toFixed(0)}`).join(", ")})`);
  const audioState = () => page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
  // The back gesture on the gate asks too (a touch first: the browser's back
  // skips history entries no one touched the page for), and a second back
  // goes back to a gate that still takes its OK.
  await tap(0.5, 0.1);
  await sleep(300);
  await page.goBack();
  await sleep(1200);
  await page.screenshot({ path: path.join(shots, "policy-exit-question.png") });
  check((await exitStatus()) === undefined && page.url().startsWith(url) && !page.url().endsWith(".png"),
    "the back gesture on the policy gate asks before quitting");
  await page.goBack();
  await sleep(1200);
  await page.screenshot({ path: path.join(shots, "policy-after-second-back.png") });
  await tap(0.5, 0.679);
  await page.waitForFunction(() => {
    try { return JSON.parse(FS.readFile("/persistent/prefs.json", { encoding: "utf8" })).PrivacyPolicyAccepted === 1; }
    catch (e) { return false; }
  }, { timeout: 10000 }).then(() => check(true, "a touch on OK accepted the policy"),
    () => check(false, "a touch on OK accepted the policy"));
  await sleep(2500);
  await page.screenshot({ path: path.join(shots, "after-policy.png") });
  const audio = await audioState();
  check(audio === "running", `sound plays after the first touch (audio ${audio})`);
  // And what it plays is the music, at the page's own rate: the loudest of a
  // second of samples the browser was handed.
  const heard = await page.evaluate(() => new Promise((resolve) => {
    const node = Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (!node) { resolve(-1); return; }
    const inner = node.onaudioprocess;
    let loudest = 0;
    node.onaudioprocess = (e) => {
      inner(e);
      for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
        for (const v of e.outputBuffer.getChannelData(c)) loudest = Math.max(loudest, Math.abs(v));
    };
    setTimeout(() => { node.onaudioprocess = inner; resolve(loudest); }, 1000);
  }));
  check(heard > 0.01 && heard <= 1, `the music is heard (loudest sample ${heard.toFixed(3)})`);

  // A first visit downloads each file once: the service worker keeps what the
  // page has already fetched.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(1500);
  if (serverLog) {
    const gets = fs.readFileSync(serverLog, "utf8").slice(logStart).split("\n")
      .map((l) => /"GET ([^ ?]*)[^"]*"/.exec(l)).filter((m) => m).map((m) => m[1]);
    const times = (...paths) => gets.filter((g) => paths.includes(g)).length;
    const counts = { page: times("/", "/index.html"), manifest: times("/manifest.webmanifest"),
      icon: times("/icon-512.png"), game: times("/kelvano.wasm") };
    check(counts.page === 1 && counts.manifest <= 1 && counts.icon <= 1 && counts.game === 1,
      `a first visit fetched each file once (${JSON.stringify(counts)})`);
  }
  // The home-screen icon is left to the install, which asks for it; from then
  // on the worker keeps it, for an install or a splash without network.
  const iconKept = await page.evaluate(async () => {
    const before = await caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k).then((c) => c.match("icon-512.png")))));
    const response = await fetch("icon-512.png");
    await new Promise((r) => setTimeout(r, 500));
    const after = await caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k).then((c) => c.match("icon-512.png")))));
    return { before: before.some((m) => m), ok: response.ok, after: after.some((m) => m) };
  });
  check(!iconKept.before && iconKept.ok && iconKept.after,
    `the large icon is fetched only when asked for, then kept (${JSON.stringify(iconKept)})`);
  const manifest = await page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
  const rgb = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(manifest.background_color || "");
  const light = rgb && rgb.slice(1).map((h) => parseInt(h, 16)).reduce((a, b) => a + b) / 3 > 160;
  check(light && typeof manifest.id === "string" && manifest.id.length > 0,
    `the manifest has an id (${manifest.id}) and the game's light background (${manifest.background_color})`);

  // 2. Hidden, the game stands still and is silent; shown, it draws at once.
  await setHidden(true);
  await sleep(300);
  const hiddenAudio = await audioState();
  const drawnHidden = await drawn();
  await sleep(1500);
  check(hiddenAudio === "suspended", `a hidden page is silent (audio ${hiddenAudio})`);
  check((await drawn()) === drawnHidden, "a hidden page plays and draws nothing");
  await setHidden(false);
  await sleep(300);
  const shownAudio = await audioState();
  check(shownAudio === "running", `shown again, the sound comes back (audio ${shownAudio})`);
  check((await drawn()) > drawnHidden, "shown again, the game draws at once");

  // 3. Two fingers on the screen are two fingers for the game.
  const cdp = await page.target().createCDPSession();
  const finger = (id, fx, fy) => ({ x: Math.round(phone.width * fx), y: Math.round(phone.height * fy), id });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger(0, 0.3, 0.8)] });
  await cdp.send("Input.dispatchTouchEvent",
    { type: "touchStart", touchPoints: [finger(0, 0.3, 0.8), finger(1, 0.7, 0.8)] });
  await sleep(200);
  await cdp.send("Input.dispatchTouchEvent",
    { type: "touchMove", touchPoints: [finger(0, 0.32, 0.8), finger(1, 0.72, 0.8)] });
  await sleep(200);
  const fingers = await page.evaluate(() => (Module._kelvano_web_fingers ? Module._kelvano_web_fingers() : -1));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(200);
  check(fingers === 2, `two touch points reach the game as two fingers (${fingers})`);

  // 4. The back gesture is the back key: it asks before quitting, a second
  //    back closes the question, and Yes leaves for the page the player came from.
  await page.goBack();
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "exit-question.png") });
  await page.goBack();
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "exit-question-closed.png") });
  check((await exitStatus()) === undefined && !page.url().endsWith(".png"), "a second back closed the question");
  await page.goBack();
  await sleep(1500);
  await tap(118 / 390, 477 / 844);
  let left = false;
  for (let i = 0; i < 50 && !left; i++) {
    await sleep(200);
    left = page.url() === cameFrom;
  }
  check(left, `Yes took the player back to the page they came from (${page.url()})`);
  await page.screenshot({ path: path.join(shots, "after-yes.png") });
  await page.goto(url, { waitUntil: "load" });
  await started("back to the game");
  await synced();

  // 5. The first level played by the bot, flags from the page's address.
  lines.length = 0;
  await page.goto(url + "?args=--autoplay%201%20--seed%207", { waitUntil: "load" });
  await started("autoplay");
  let shot = 0;
  for (let i = 0; i < 240; i++) {
    if (await page.evaluate(() => window.kelvanoExitStatus !== undefined)) break;
    if (i % 2 === 0) await page.screenshot({ path: path.join(shots, `autoplay-${String(shot++).padStart(3, "0")}.png`) });
    await sleep(500);
  }
  const status = await page.evaluate(() => window.kelvanoExitStatus);
  const report = lines.filter((l) => l.startsWith("level=") || l.startsWith("autoplay"));
  console.log(report.map((l) => "     " + l).join("\n"));
  check(status === 0, `the bot won level 1 (exit status ${status})`);
  check(events.length > 0 && events.every((e) => e.startsWith("log: ") && !e.includes("Error")),
    `the analytics events are plain console lines (${events.slice(0, 2).join(" | ")})`);
  check(report.some((l) => /^level=1 .*result=won/.test(l)), "the bot's report names level 1 as won");
  await synced();
  const level = () => file("MainProfile.json").then((t) => {
    if (!t) return -1;
    return JSON.parse(Buffer.from(t, "base64").toString("utf8")).PlayerData.IdLastLevel;
  });
  const reached = await level();
  check(reached >= 1, `the profile in IndexedDB holds the level reached (${reached})`);

  // 6. A reload keeps the progress.
  await page.goto(url, { waitUntil: "load" });
  await started("reload");
  check((await level()) === reached, "the reloaded game read the same profile from IndexedDB");
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "reloaded.png") });
  const persisted = await page.evaluate(() => Module.kelvanoStoragePersisted);
  check(typeof persisted === "boolean", `the game asked for persistent storage (granted: ${persisted})`);

  // 6b. The daily puzzle from the page's address: the bot plays the day the
  //     flags name, and its record reaches IndexedDB; a day that is not one is refused.
  lines.length = 0;
  await page.goto(url + "?args=--autoplay%201%20--daily%20--date%202027-01-04%20--verbose", { waitUntil: "load" });
  await started("daily");
  for (let i = 0; i < 240; i++) {
    if (await page.evaluate(() => window.kelvanoExitStatus !== undefined)) break;
    if (i === 8) await page.screenshot({ path: path.join(shots, "daily-in-play.png") });
    await sleep(500);
  }
  const dailyStatus = await page.evaluate(() => window.kelvanoExitStatus);
  const dailyLines = lines.filter((l) => l.startsWith("level="));
  console.log(dailyLines.map((l) => "     " + l).join("\n"));
  check(dailyStatus === 0, `the bot won the daily puzzle (exit status ${dailyStatus})`);
  check(dailyLines.some((l) => /result=won .*daily=2027-01-04$/.test(l)), "the bot's line names the daily of 2027-01-04");
  // The digest the native tests hold for that day (tests/game/DailyPuzzleTest.cpp).
  check(lines.some((l) => l.includes("Daily puzzle 2027-01-04: ") && l.endsWith("level digest 16235737164514213012")),
    `the page made the same level as the native build (${lines.filter((l) => l.includes("level digest")).join(" | ")})`);
  await synced();
  const dailyRecord = await file("DailyPuzzle.json").then((t) => t ? JSON.parse(t) : null);
  check(dailyRecord && dailyRecord.stars && dailyRecord.stars["2027-01-04"] >= 1 && dailyRecord.lastRewarded === "2027-01-04",
    `IndexedDB holds the daily's record (${JSON.stringify(dailyRecord)})`);
  check((await level()) === reached, "the daily left the level counter where it was");
  // Saved again and again while it was played, the daily's play is gone once it is won.
  const keptPlay = await page.evaluate(() => {
    try { return FS.readFile("/persistent/LevelInPlay.json", { encoding: "utf8" }).length; } catch (e) { return 0; }
  });
  check(keptPlay === 0, `the daily's win closed its saved play (${keptPlay} bytes left in LevelInPlay.json)`);
  lines.length = 0;
  await page.goto(url + "?args=--daily%20--date%202027-02-29", { waitUntil: "load" });
  await sleep(3000);
  check(lines.some((l) => l.includes("--date") && l.includes("YYYY-MM-DD")), "a day that does not exist is refused with its reason");
  await page.goto(url, { waitUntil: "load" });
  await started("after the daily");

  // 7. A reload the moment the win screen is up keeps the won level: the
  //    save made as the page goes away reaches IndexedDB.
  await page.goto(url + "?args=--autoplay%202%20--seed%207", { waitUntil: "load" });
  await started("autoplay before a reload");
  const won = `CompleteLevel_${reached + 1}`;
  const winSeen = await page.waitForFunction((name) => {
    try { return FS.readFile("/persistent/analytics.jsonl", { encoding: "utf8" }).includes(name); }
    catch (e) { return false; }
  }, { timeout: 120000, polling: 20 }, won).then(() => true, () => false);
  check(winSeen, `the bot won level ${reached + 1}`);
  if (!winSeen) console.log(lines.slice(-25).map((l) => "     | " + l).join("\n"));
  await page.reload({ waitUntil: "load" });
  await started("reload right after a win");
  const afterWin = await level();
  check(afterWin === reached + 1, `a reload right after the win kept it (level counter ${afterWin})`);
  await page.goto(url, { waitUntil: "load" });
  await started("after the win");

  // 7b. A shared level's link opens the level at once and keeps it in My
  //     levels; the bot plays it through "?args="; the counter stays where it
  //     was; a bad code gives one line and changes nothing stored.
  const heart = "AS8BEAEQEREREREXcREBEREQABERAAABEAAFSGVhcnSoYA";
  const waitLine = async (text, ms) => {
    for (let i = 0; i < ms / 100 && !lines.some((l) => l.includes(text)); i++) await sleep(100);
    return lines.some((l) => l.includes(text));
  };
  lines.length = 0;
  await page.goto(url + "?level=" + heart, { waitUntil: "load" });
  await started("a shared level's link");
  check(await waitLine("Playing the level of code " + heart, 15000), "?level=CODE opens that level at once");
  await sleep(7000);
  await page.screenshot({ path: path.join(shots, "shared-level.png") });
  await synced();
  const kept = await file("PlayerLevels.json");
  check(kept !== null && kept.includes(heart), "the shared level is kept in My levels, in IndexedDB");
  lines.length = 0;
  await page.goto(url + "?level=" + heart + "&args=--autoplay%201", { waitUntil: "load" });
  await started("the bot on a shared level");
  await page.waitForFunction(() => window.kelvanoExitStatus !== undefined, { timeout: 120000 }).catch(() => {});
  const sharedStatus = await page.evaluate(() => window.kelvanoExitStatus);
  check(sharedStatus === 0 && lines.some((l) => /^level=.*result=won.*special=player/.test(l)),
    `the bot won the shared level (exit status ${sharedStatus})`);
  await synced();
  check((await level()) === reached + 1, "a shared level leaves the level counter where it was");
  lines.length = 0;
  await page.goto(url + "?level=not*a*code", { waitUntil: "load" });
  await started("a bad code in the link");
  check(await waitLine("opens no level: This is not a level code", 15000), "a bad code gives one line");
  await sleep(3500);
  await page.screenshot({ path: path.join(shots, "shared-level-bad.png") });
  check((await file("PlayerLevels.json")) === kept, "a bad code changes nothing stored");
  await page.goto(url, { waitUntil: "load" });
  await started("after the shared levels");
  await sleep(3500);
  // The editor by touch, a code typed on the keyboard into its entry, Make.
  lines.length = 0;
  await withoutAd();
  for (const name of ["MapButton", "DrawButton", "CodeButton"]) {
    const button = named(await ui(), name);
    check(!!button, `the ${name} is there to tap`);
    if (button) await centre(button);
    await sleep(900);
  }
  const cat = "ARMQARERIiIDQ2F0C9U";
  await page.keyboard.type(cat);
  await sleep(300);
  await page.screenshot({ path: path.join(shots, "editor-code-entry.png") });
  await page.keyboard.press("Enter");
  await sleep(900);
  await page.screenshot({ path: path.join(shots, "editor-code-read.png") });
  const make = named(await ui(), "MakeButton");
  if (make) await centre(make);
  check(await waitLine("Made the level of code " + cat, 10000),
    "a code typed into the editor's entry is read, and Make plays its level");
  await sleep(6000);
  await page.screenshot({ path: path.join(shots, "editor-code-played.png") });
  // Left by its home button, as a player leaves a level: otherwise the next
  // start would rightly go on with it.
  const leave = named(await ui(), "RestartButton");
  if (leave) await centre(leave);
  await sleep(1500);
  await page.goto(url, { waitUntil: "load" });
  await started("after the editor");

  // 8. A phone with a notch: a status bar of 47 and a home indicator of 34 CSS
  // pixels. The coin pill, the home button and the banner lie inside them, on
  // the 390 x 844 phone and on a 360 x 640 one, and everything that takes taps
  // is at least 44 x 44.
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  const inside = (e, view) => e && e.y >= 47 - 0.5 && e.y + e.h <= view.height - 34 + 0.5 && e.x >= -0.5 &&
    e.x + e.w <= view.width + 0.5;
  const where = (e) => e ? `${e.name} ${e.y.toFixed(0)}..${(e.y + e.h).toFixed(0)}` : "missing";
  // Every banner and ad fills, so the banner is there to be looked at.
  await page.goto(url + "?args=--ad-fill%201", { waitUntil: "load" });
  await started("notched phone");
  await sleep(3000);
  for (const [view, name] of [[phone, "390x844"],
    [{ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, "360x640"]]) {
    await page.setViewport(view);
    await sleep(1500);
    await withoutAd();
    let items = await ui();
    await page.screenshot({ path: path.join(shots, `notch-${name}-menu.png`) });
    const settings = named(items, "SettingsButton");
    if (settings) {
      await centre(settings);
      await sleep(800);
      const dialog = await ui();
      await page.screenshot({ path: path.join(shots, `notch-${name}-settings.png`) });
      const controls = dialog.filter((e) => e.tap && (e.name.endsWith("Row") || e.name.endsWith("Level") ||
        e.name.startsWith("Haptics")));
      check(controls.length === 13 && small(dialog).length === 0,
        `${name}: the settings' ${controls.length} rows, sliders and choices are a fingertip tall ` +
        `(${controls.map((e) => `${e.name} ${e.w.toFixed(0)} x ${e.h.toFixed(0)}`).join(", ")}; ` +
        `too small: ${small(dialog).join(", ") || "none"})`);
      // Each haptics strength is felt at once through the Vibration API, from the tap that chose it.
      for (const [choice, pattern] of [["HapticsLight", [14]], ["HapticsStrong", [35]]]) {
        const before = (await vibrations()).length;
        const button = named(dialog, choice);
        if (button) await centre(button);
        await sleep(500);
        const felt = (await vibrations()).slice(before);
        check(felt.length === 1 && JSON.stringify(felt[0].pattern) === JSON.stringify(pattern) && felt[0].touched,
          `${name}: ${choice} vibrates ${JSON.stringify(pattern)} after the player's touch (${JSON.stringify(felt)})`);
      }
      const close = dialog.filter((e) => e.name === "CloseButton").pop();
      if (close) await centre(close);
      await sleep(800);
      items = await ui();
    }
    const play = named(items, "PlayButton");
    check(!!play, `${name}: the menu shows its Play button`);
    if (play) await centre(play);
    await sleep(1500);
    items = await ui();
    await page.screenshot({ path: path.join(shots, `notch-${name}-play.png`) });
    const pieces = ["MoneyPanel", "RestartButton", "Strip"].map((n) => named(items, n));
    check(pieces.every((e) => inside(e, view)), `${name}: the coin pill, home button and banner lie inside the ` +
      `safe area (${pieces.map(where).join(", ")})`);
    check(small(items).length === 0, `${name}: every tappable thing of the play screen is at least 44 x 44 ` +
      `(too small: ${small(items).join(", ") || "none"})`);
    // Back to the menu for the next phone.
    const home = named(items, "RestartButton");
    if (home) await centre(home);
    await sleep(4000);
  }
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
  await page.setViewport(phone);

  // 8b. The control strip and the left hand switched on in the stored
  //    preferences (as a page that went away would have left them): the strip's
  //    buttons are a fingertip wide on both phones, and lie under the home row.
  const setOptions = (options) => page.evaluate((o) => {
    const prefs = JSON.parse(FS.readFile("/persistent/prefs.json", { encoding: "utf8" }));
    Object.assign(prefs, o);
    localStorage.setItem("kelvano-fs:/persistent/prefs.json",
      JSON.stringify({ t: Date.now() + 60000, d: btoa(JSON.stringify(prefs)) }));
  }, options);
  await setOptions({ OptionControlStrip: 1, OptionLeftHand: 1 });
  await page.goto(url + "?args=--no-ads", { waitUntil: "load" });
  await started("control strip on");
  await sleep(2000);
  const stripNames = ["StripRotateButton", "StripDropButton", "StripSpeedButton"];
  for (const [view, name] of [[phone, "390x844"],
    [{ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, "360x640"]]) {
    await page.setViewport(view);
    await sleep(1500);
    let items = await ui();
    const play = named(items, "PlayButton");
    if (play) await centre(play);
    await sleep(2500);
    items = await ui();
    await page.screenshot({ path: path.join(shots, `strip-${name}-play.png`) });
    const buttons = stripNames.map((n) => named(items, n));
    check(buttons.every((e) => e && e.w >= 44 - 0.01 && e.h >= 44 - 0.01 && e.y + e.h <= view.height + 0.5),
      `${name}: the control strip's buttons are at least 44 x 44 CSS px (${buttons.map((e, i) =>
        e ? `${stripNames[i]} ${e.w.toFixed(1)} x ${e.h.toFixed(1)}` : `${stripNames[i]} missing`).join(", ")})`);
    const home = named(items, "RestartButton");
    check(!!home && home.x + home.w < view.width / 2 && buttons.every((e) => e && e.y > home.y + home.h),
      `${name}: the left hand's home button is at the left and the strip below it`);
    if (home) await centre(home);
    await sleep(4000);
  }
  await page.setViewport(phone);
  await setOptions({ OptionControlStrip: 0, OptionLeftHand: 0 });
  await page.goto(url, { waitUntil: "load" });
  await started("control strip off again");

  // 8c. A system that asks for reduced motion: the game follows it at once,
  //     starts with it, and lets it go when the system does.
  const reduces = () => page.evaluate(() => Module._kelvano_web_reduces_motion());
  check((await reduces()) === 0, "no reduced motion while the system does not ask for it");
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  await sleep(300);
  check((await reduces()) === 1, "the game reduces motion as soon as the system asks");
  await page.reload({ waitUntil: "load" });
  await started("reload with reduced motion");
  check((await reduces()) === 1, "a start with the system asking for reduced motion reduces it");
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "reduced-motion.png") });
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
  await sleep(300);
  check((await reduces()) === 0, "the game lets reduced motion go when the system does");

  // 9. Offline: the service worker starts the game with no network.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
    .then(() => check(true, "the service worker controls the page"),
      () => check(false, "the service worker controls the page"));
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await started("offline reload");
  const before = await drawn();
  await tap(0.5, 0.5);
  await sleep(1500);
  check((await drawn()) > before, "the offline game draws and answers a touch");
  check((await level()) === reached + 1, "the offline game has the player's progress");
  await page.screenshot({ path: path.join(shots, "offline.png") });
  await page.setOfflineMode(false);

  // 10. Flags from a shared link that name files or folders are not taken: one
  //    console line, and the game starts with its own storage and writes no frames.
  lines.length = 0;
  await page.goto(url + "?args=--capture%20/cap%20--data-dir%20/", { waitUntil: "load" });
  await started("a link naming folders");
  await sleep(3000);
  check(lines.some((l) => l.includes("not taken from the page's address; ignored: --data-dir, --capture")),
    "the flags naming folders were refused with one console line");
  check(!lines.some((l) => l.includes("PNG not saved")), "no frame capture was tried");
  check((await level()) === reached + 1, "the game kept the player's own storage");
  // A size that does not fit a number is refused, as on the desktop.
  lines.length = 0;
  await page.goto(url + "?args=--size%204294967297x500", { waitUntil: "load" });
  await page.waitForFunction(() => window.kelvanoExitStatus !== undefined, { timeout: 15000 }).catch(() => {});
  const sizeStatus = await page.evaluate(() => window.kelvanoExitStatus);
  check(sizeStatus === 2 && lines.some((l) => l.includes("--size: must be WIDTHxHEIGHT, each side 1 to 8192")),
    `a size out of range was refused (exit status ${sizeStatus})`);

  // 11. A tab closed mid-level: the next visit goes on with that level, at
  //     once, on both phones.
  await page.goto(url + "?args=--autoplay%201%20--seed%207", { waitUntil: "load" });
  await started("autoplay before closing the tab");
  const midLevel = await page.waitForFunction(() => {
    try {
      const saved = JSON.parse(FS.readFile("/persistent/LevelInPlay.json", { encoding: "utf8" }));
      return saved.landed.length >= 2 ? saved : false;
    } catch (e) { return false; }
  }, { timeout: 120000, polling: 20 }).then((h) => h.jsonValue(), () => null);
  check(!!midLevel, `the level in play was saved mid-level (${midLevel ? midLevel.landed.length : 0} copies landed)`);
  await page.close();
  const reopened = await browser.newPage();
  await reopened.emulate({ viewport: phone, userAgent });
  const resumedLines = [];
  reopened.on("console", (m) => {
    lines.push(m.text());
    if (m.text().startsWith("resumed ")) resumedLines.push(m.text());
  });
  reopened.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  await reopened.goto(url, { waitUntil: "load" });
  await reopened.waitForFunction(() => Module.kelvanoFirstFrame !== undefined, { timeout: 30000 });
  for (let i = 0; i < 100 && resumedLines.length === 0; i++) await sleep(100);
  const resumedLanded = resumedLines.length ? Number(/landed=(\d+)/.exec(resumedLines[0])[1]) : -1;
  check(resumedLines.length === 1 && midLevel && resumedLanded >= midLevel.landed.length &&
    resumedLines[0].startsWith(`resumed level=${midLevel.level + 1} `),
    `the reopened tab went on with the level (${resumedLines.join(" | ") || "no resumed line"})`);
  // The start's advertisement comes over the level as on any later start; closed as a player would.
  for (let i = 0; i < 10; i++) {
    const items = await reopened.evaluate(() => {
      const ratio = canvas.width / canvas.clientWidth;
      return JSON.parse(Module.ccall("kelvano_web_ui", "string", [], [])).map((e) =>
        ({ ...e, x: e.x / ratio, y: e.y / ratio, w: e.w / ratio, h: e.h / ratio }));
    });
    const close = named(items, "Close");
    if (!close) break;
    await reopened.touchscreen.tap(Math.round(close.x + close.w / 2), Math.round(close.y + close.h / 2));
    await sleep(800);
  }
  await sleep(1500);
  await reopened.screenshot({ path: path.join(shots, "resumed-390x844.png") });
  await reopened.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await sleep(1500);
  await reopened.screenshot({ path: path.join(shots, "resumed-360x640.png") });
} catch (e) {
  check(false, "browser test: " + e.message);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const errors = lines.filter((l) => l.startsWith("pageerror") || /Aborted|RuntimeError/.test(l));
check(errors.length === 0, "no script errors" + (errors.length ? ": " + errors.join(" | ") : ""));
process.exit(failures ? 1 : 0);
