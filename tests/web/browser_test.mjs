// The browser build in Debian's chromium with a phone's screen and touch:
// the policy gate accepted by a touch, the first level played by the bot,
// progress kept across a reload, an offline start from the service worker,
// the back gesture asking before quitting, and the flags a link may carry.
//   node browser_test.mjs URL SCREENSHOT_DIR
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.KELVANO_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");

const [url, shots] = process.argv.slice(2);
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
  page.on("console", (m) => lines.push(m.text()));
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
  // Positions on a 390 x 844 phone, from the game's portrait layout.
  const tap = (fx, fy) => page.touchscreen.tap(Math.round(phone.width * fx), Math.round(phone.height * fy));

  // 1. First visit: the policy gate, accepted by a touch on its button.
  await page.goto(url, { waitUntil: "load" });
  await started("first visit");
  const size = await page.evaluate(() => [canvas.width, canvas.height, typeof GLctx !== "undefined" && !!GLctx]);
  check(size[0] === 390 * 3 && size[1] === 844 * 3, `the canvas fills the screen at its pixel ratio (${size[0]} x ${size[1]})`);
  check(size[2], "WebGL draws the canvas");
  await sleep(1000);
  await page.screenshot({ path: path.join(shots, "policy.png") });
  const audioState = () => page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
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

  // 2. The back gesture is the back key: it asks before quitting, and Yes quits.
  await page.goBack();
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "exit-question.png") });
  await tap(118 / 390, 477 / 844);
  await page.waitForFunction(() => window.kelvanoExitStatus !== undefined, { timeout: 10000 })
    .then(() => check(true, "the back gesture opened the exit question, and Yes quit the game"),
      () => check(false, "the back gesture opened the exit question, and Yes quit the game"));
  await synced();

  // 3. The first level played by the bot, flags from the page's address.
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
  check(report.some((l) => /^level=1 .*result=won/.test(l)), "the bot's report names level 1 as won");
  await synced();
  const level = () => file("MainProfile.json").then((t) => {
    if (!t) return -1;
    return JSON.parse(Buffer.from(t, "base64").toString("utf8")).PlayerData.IdLastLevel;
  });
  const reached = await level();
  check(reached >= 1, `the profile in IndexedDB holds the level reached (${reached})`);

  // 4. A reload keeps the progress.
  await page.goto(url, { waitUntil: "load" });
  await started("reload");
  check((await level()) === reached, "the reloaded game read the same profile from IndexedDB");
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, "reloaded.png") });

  // 5. Offline: the service worker starts the game with no network.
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
  check((await level()) === reached, "the offline game has the player's progress");
  await page.screenshot({ path: path.join(shots, "offline.png") });
  await page.setOfflineMode(false);

  // 6. Flags from a shared link that name files or folders are not taken: one
  //    console line, and the game starts with its own storage and writes no frames.
  lines.length = 0;
  await page.goto(url + "?args=--capture%20/cap%20--data-dir%20/", { waitUntil: "load" });
  await started("a link naming folders");
  await sleep(3000);
  check(lines.some((l) => l.includes("not taken from the page's address; ignored: --data-dir, --capture")),
    "the flags naming folders were refused with one console line");
  check(!lines.some((l) => l.includes("PNG not saved")), "no frame capture was tried");
  check((await level()) === reached, "the game kept the player's own storage");
  // A size that does not fit a number is refused, as on the desktop.
  lines.length = 0;
  await page.goto(url + "?args=--size%204294967297x500", { waitUntil: "load" });
  await page.waitForFunction(() => window.kelvanoExitStatus !== undefined, { timeout: 15000 }).catch(() => {});
  const sizeStatus = await page.evaluate(() => window.kelvanoExitStatus);
  check(sizeStatus === 2 && lines.some((l) => l.includes("--size: must be WIDTHxHEIGHT, each side 1 to 8192")),
    `a size out of range was refused (exit status ${sizeStatus})`);
} catch (e) {
  check(false, "browser test: " + e.message);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const errors = lines.filter((l) => l.startsWith("pageerror") || /Aborted|RuntimeError/.test(l));
check(errors.length === 0, "no script errors" + (errors.length ? ": " + errors.join(" | ") : ""));
process.exit(failures ? 1 : 0);
