// Checks the game's page in Debian's headless Chromium, driven over the DevTools protocol:
//   node tools/web/page-test.mjs --root PAGE_DIR --out DIR [--browser /usr/bin/chromium]
//                                [--digest FILE] [--traces DIR]
// The page is served from 127.0.0.1. On a phone-shaped screen the loading screen must hand over
// to the menu after the start tap; the menu's screenshot must be the game's portrait picture with
// something drawn in it; taps on the screen's buttons start a drink, whose tea shows below its
// surface while it pours; the phone's motion, as the browser reports it, held on its side drinks
// it while the page's picture stays upright, and a shake remakes it; a topping unlocked by a video and the music switched off survive a
// reload; a three-finger tap shows the developer overlay over the game, which does not react to
// it, and another hides it; on a desktop-shaped window the picture must stand between the bars.
// On a phone's page (390x844 at 3, by touch) the cup must tip the way the phone turns; iOS's
// motion permission granted must play by the motion and denied bring the page's own tilt and
// shake controls, as no motion at all must, and the drink must be drunk and remade through them;
// held on its side the page must say to turn it upright while the cup stays upright; the
// vibration must buzz the phone; refused storage must be told once; and the page must play after
// an offline reload from what its service worker kept. With --digest, the
// demo scenario played in the page must give the trace whose SHA-256 that file holds, the one
// the headless game gives. With --traces, every scenario that folder holds a headless trace of
// (NAME.jsonl, written by the desktop's bubbletea-scenario) must give that trace byte for byte
// when the page plays it. Prints the time to the first frame, and how the frames went in the
// heaviest play on two phones' pages (a DIY drink with 41 toppings, the phone swaying), at the
// processor's own speed and slowed 4x: the frame callback's median and 95th percentile and the
// frames a second, never judged; a measurement without frames fails. Exits 0 when every check
// passed, 1 otherwise.
import { createHash } from "node:crypto";
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import { basename, join, relative, sep } from "node:path";
import puppeteer from "puppeteer-core";
import { startServer } from "./serve.mjs";

// The game's bars beside its picture (backends/sdl2/GameWindow.cpp).
const kBars = [43, 30, 26];
// The liquid's states as the game reports them (gameplay/StateWater.h).
const [kNone, kFill, kEndDrink, kTouchAndFill] = [0, 1, 3, 4];
// Generous: the browser compiles the game and SwiftShader draws on the CPU.
const kPatience = { timeout: 120000 };

function option(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

const args = process.argv.slice(2);
const root = option(args, "--root", null);
const out = option(args, "--out", null);
const digestFile = option(args, "--digest", null);
const tracesDir = option(args, "--traces", null);
if (root === null || out === null) {
  console.error("usage: node tools/web/page-test.mjs --root PAGE_DIR --out DIR [--browser PATH] [--digest FILE] [--traces DIR]");
  process.exit(2);
}
await mkdir(out, { recursive: true });

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures.push(what);
}

// What a PNG shows, read back through the browser's own decoder: its size and a few pixels.
async function readPicture(browser, png, points) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(
      async (data, points) => {
        const image = new Image();
        image.src = "data:image/png;base64," + data;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const at = (x, y) => {
          const i = (Math.floor(y) * image.width + Math.floor(x)) * 4;
          return [pixels[i], pixels[i + 1], pixels[i + 2]];
        };
        // Distinct colours on a coarse grid: a blank or single-colour picture has one or two.
        const colours = new Set();
        for (let y = 0; y < image.height; y += 8)
          for (let x = 0; x < image.width; x += 8) colours.add(at(x, y).join(","));
        return {
          width: image.width,
          height: image.height,
          colours: colours.size,
          points: points.map(([fx, fy]) => at(fx * (image.width - 1), fy * (image.height - 1))),
        };
      },
      Buffer.from(png).toString("base64"),
      points,
    );
  } finally {
    await page.close();
  }
}

const near = (a, b, within = 3) => a.every((v, i) => Math.abs(v - b[i]) <= within);

// Share of the picture's pixels in the rectangle [x0, x1) x [y0, y1) (page pixels) near `rgb`.
async function shareNear(browser, png, [x0, y0, x1, y1], rgb, within) {
  const points = [];
  for (let y = y0; y < y1; y += 4) for (let x = x0; x < x1; x += 4) points.push([x, y]);
  const picture = await readPicture(browser, png, []);
  const seen = await readPicture(
    browser, png, points.map(([x, y]) => [x / (picture.width - 1), y / (picture.height - 1)]));
  return seen.points.filter((p) => near(p, rgb, within)).length / Math.max(1, points.length);
}

// A press where the page shows (x, y): a finger on a touch screen, the mouse's left button on a
// desktop's, which the game takes as a finger too.
async function press(page, x, y) {
  if (page.viewport()?.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

// A finger (or the mouse's button) held down at (x, y) until `test` (run in the page on
// window.bubbletea) holds.
async function hold(page, x, y, test) {
  const touch = page.viewport()?.hasTouch;
  if (touch) await page.touchscreen.touchStart(x, y);
  else await page.mouse.move(x, y).then(() => page.mouse.down());
  await page.waitForFunction(`(${test})(window.bubbletea)`, kPatience);
  if (touch) await page.touchscreen.touchEnd();
  else await page.mouse.up();
}

// Waits for the test ad's card over the game and presses its close button once it can be
// pressed, as a player closes an ad; resolves to the card. A rewarded video is watched to its
// reward first.
async function closeAd(page) {
  await page.waitForFunction(() => window.bubbletea.ad !== null && window.bubbletea.ad.closeable &&
    (window.bubbletea.ad.kind !== "rewarded" || window.bubbletea.ad.rewardEarned), kPatience);
  const ad = await page.evaluate(() => window.bubbletea.ad);
  await press(page, ad.close.x, ad.close.y);
  await page.waitForFunction(() => window.bubbletea.ad === null, kPatience);
  return ad;
}

// Waits until `test` (run in the page on window.bubbletea, with `args`) holds, closing the ads
// that come up meanwhile (the app-open ad after loading, an interstitial after a drink).
async function until(page, test, ...args) {
  const holds = `(${test})(window.bubbletea, ...${JSON.stringify(args)})`;
  for (;;) {
    await page.waitForFunction(`${holds} || window.bubbletea.ad !== null`, kPatience);
    if (await page.evaluate(holds)) return;
    await closeAd(page);
  }
}

// Waits until the game reports a drink for which `test` holds.
const untilDrink = (page, test, ...args) =>
  until(page, `(b, ...a) => b.drink !== null && (${test})(b.drink, ...a)`, ...args);

const shown = (page, screen) => page.evaluate((s) => window.bubbletea.screens.split(" ").includes(s), screen);
const drink = (page) => page.evaluate(() => window.bubbletea.drink);

// A finger on the named button where the game shows it, once a finger can reach it and it has
// come to rest: a popup grows into place, and a tap aimed while it grows lands beside the button.
async function tap(page, name, index = 0) {
  const at = await page.waitForFunction((n, i) => new Promise((resolve) => {
    const first = window.bubbletea.button(n, i);
    if (first === null) return resolve(null);
    const later = () => {
      const second = window.bubbletea.button(n, i);
      resolve(second !== null && second.x === first.x && second.y === first.y ? second : null);
    };
    requestAnimationFrame(() => requestAnimationFrame(later));
  }), kPatience, name, index).then((handle) => handle.jsonValue());
  await press(page, at.x, at.y);
}

// The phone's accelerometer as the browser reports it: the force holding the phone up, in m/s²,
// along the device's own axes (x to its right edge, y to its top, z out of its screen), sent with
// every frame the page draws until the next call. `g` is that force in the game's units: upright
// is (0, 1, 0); on its right side, turned clockwise with the right edge down, (-1, 0, 0), as
// Android reports it.
async function holdPhone(page, g) {
  await page.evaluate((g) => {
    cancelAnimationFrame(window.swayFrame ?? 0);
    window.heldPhone = g;
  }, g);
  await page.evaluate(sendMotion);
}

// Sends window.heldPhone as the phone's motion with every frame the page draws, from now on.
function sendMotion() {
  cancelAnimationFrame(window.motionFrame ?? 0);
  const send = () => {
    const [x, y, z] = window.heldPhone;
    window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
      accelerationIncludingGravity: { x: x * 9.80665, y: y * 9.80665, z: z * 9.80665 }, interval: 16,
    }));
    window.motionFrame = requestAnimationFrame(send);
  };
  send();
}

// A phone's browser (kScreenAsks), and with `sensor` its sensor reporting from the page's first
// moment on, held upright until holdPhone says otherwise, as a real phone's browser sends its
// motion all along.
async function asPhone(page, sensor = true) {
  await page.evaluateOnNewDocument(kScreenAsks + (sensor ? `window.heldPhone = [0, 1, 0]; (${sendMotion})();` : ""));
}

// The phone swaying from side to side, `degrees` either way of upright and back every `periodMs`,
// until the next call of holdPhone.
async function swayPhone(page, degrees, periodMs) {
  await holdPhone(page, [0, 1, 0]);
  await page.evaluate((degrees, periodMs) => {
    const began = performance.now();
    const sway = () => {
      const angle = (degrees * Math.PI / 180) * Math.sin(2 * Math.PI * (performance.now() - began) / periodMs);
      window.heldPhone = [Math.sin(angle), Math.cos(angle), 0];
      window.swayFrame = requestAnimationFrame(sway);
    };
    sway();
  }, degrees, periodMs);
}

// A hard sideways swing a frame at a time, then the phone held as before.
async function shakePhone(page) {
  await page.evaluate(() => new Promise((done) => {
    const held = window.heldPhone;
    let frame = 0;
    const swing = () => {
      window.heldPhone = frame < 8 ? [held[0] + (frame % 2 === 0 ? 6 : -6), held[1], held[2]] : held;
      if (frame++ < 8) requestAnimationFrame(swing); else done();
    };
    swing();
  }));
}

// Plays the named scenario in a page of its own; resolves to its trace and error.
async function playScenario(browser, url, name) {
  const page = await browser.newPage();
  try {
    await page.goto(`${url}?scenario=${encodeURIComponent(name)}`, { waitUntil: "load" });
    await page.waitForFunction(() => window.bubbletea.trace !== null, kPatience);
    return await page.evaluate(() => ({ trace: window.bubbletea.trace, error: window.bubbletea.traceError }));
  } finally {
    await page.close();
  }
}

// Where two traces first differ: the line's number and the first of its fields that differs.
function firstDifference(expected, played) {
  const [want, got] = [expected.split("\n"), played.split("\n")];
  for (let i = 0; i < Math.max(want.length, got.length); ++i) {
    if (want[i] === got[i]) continue;
    if (want[i] === undefined || got[i] === undefined) return `line ${i + 1}: one trace ends there`;
    let field = "";
    try {
      const [a, b] = [JSON.parse(want[i]), JSON.parse(got[i])];
      const text = (v) => JSON.stringify(v);
      const key = [...new Set([...Object.keys(a), ...Object.keys(b)])].find((k) => text(a[k]) !== text(b[k]));
      field = `, frame ${a.frame}, "${key}": ${text(a[key])} headless, ${text(b[key])} in the page`;
    } catch {
      field = "";
    }
    return `line ${i + 1}${field}`;
  }
  return "none";
}

// Every scenario the headless game played into `dir` (NAME.jsonl) played again in the page: the
// two builds must compute the game alike, so that a session recorded on one replays on the other.
// A trace that differs is kept in `out` beside the headless one's name.
async function checkScenarioTraces(browser, url, dir) {
  const files = (await readdir(dir)).filter((file) => file.endsWith(".jsonl")).sort();
  check(files.length > 0, `the headless game's traces are in ${dir} (${files.length})`);
  for (const file of files) {
    const name = basename(file, ".jsonl");
    const expected = await readFile(join(dir, file), "utf8");
    const played = await playScenario(browser, url, name);
    const same = played.error === "" && played.trace === expected;
    if (!same) await writeFile(join(out, `web-${name}-trace.jsonl`), played.trace);
    check(same, `"${name}" played in the page gives the headless game's trace byte for byte` +
          (same ? ` (${expected.split("\n").length - 1} lines)` :
            ` (first difference: ${firstDifference(expected, played.trace)}${played.error})`));
  }
}

// Starts the page's game with the start tap and waits for its menu.
async function startToMenu(page) {
  await page.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
  await page.tap("#start");
  await until(page, (b) => b.screens.split(" ").includes("MainPanel") && b.ad === null);
}

// Three fingers landing on the screen at once, as a phone reports a three-finger tap, and lifting
// together: puppeteer's touchscreen has one finger, the DevTools protocol as many as asked for.
async function threeFingerTap(page, x, y) {
  const cdp = await page.createCDPSession();
  try {
    const touchPoints = [0, 1, 2].map((id) => ({ x: x + 30 * (id - 1), y, id }));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } finally {
    await cdp.detach();
  }
}

// Lets the page draw `count` frames.
const frames = (page, count) => page.evaluate((count) => new Promise((done) => {
  const next = () => (--count <= 0 ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), count);

// How a rectangle of the picture {x, y, width, height} (page pixels) compares with the same
// rectangle of `reference`: the share of points that changed, and how many colours it holds.
async function compareArea(browser, png, reference, area) {
  const points = [];
  for (let y = area.y + 2; y < area.y + area.height - 2; y += 6)
    for (let x = area.x + 2; x < area.x + area.width - 2; x += 6) points.push([x, y]);
  const size = await readPicture(browser, png, []);
  const at = points.map(([x, y]) => [x / (size.width - 1), y / (size.height - 1)]);
  const [seen, before] = [await readPicture(browser, png, at), await readPicture(browser, reference, at)];
  const changed = seen.points.filter((p, i) => !near(p, before.points[i], 24)).length;
  return {
    changed: changed / Math.max(1, points.length),
    colours: new Set(seen.points.map((p) => p.join(","))).size,
  };
}

// The developer overlay in a page of its own, on the menu: a three-finger tap on the Play button
// shows it, drawn where it stands, and the game does not start a drink; a tap on the overlay over
// the menu's music button stays the overlay's; a value typed into it is stored with its type; a
// second three-finger tap hides it, and the game's taps are the game's again; F2 downloads a
// screenshot.
async function checkOverlay(browser, url, out) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  try {
    await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
    await asPhone(page);
    await page.goto(url, { waitUntil: "load" });
    await startToMenu(page);
    await frames(page, 10);
    const menuShot = await page.screenshot({ type: "png" });
    const play = await page.evaluate(() => window.bubbletea.button("ButtonPlay"));
    const untouched = async () => (await shown(page, "MainPanel")) && !(await shown(page, "SelectDrinkPanel"));

    await threeFingerTap(page, play.x, play.y);
    await page.waitForFunction(() => window.bubbletea.overlay !== null, kPatience);
    await frames(page, 10);
    const shot = await page.screenshot({ type: "png" });
    await writeFile(join(out, "web-overlay.png"), shot);
    const area = await page.evaluate(() => window.bubbletea.overlay);
    const drawn = await compareArea(browser, shot, menuShot, area);
    check(area.width > 100 && area.height > 100 && drawn.changed > 0.6 && drawn.colours > 12,
          `a three-finger tap shows the overlay, drawn where it stands (${area.width}x${area.height} at ` +
          `${area.x},${area.y}: ${drawn.changed.toFixed(2)} of it changed, ${drawn.colours} colours)`);
    check(await untouched(), `the game under the tap did not react (shown: "${await page.evaluate(() => window.bubbletea.screens)}")`);

    const music = () => page.evaluate(() => localStorage.getItem("bubbletea:MUSIC"));
    const musicBefore = await music();
    const [mx, my] = [63, 67]; // the menu's music button, under the overlay
    const covered = mx > area.x && mx < area.x + area.width && my > area.y && my < area.y + area.height;
    await page.touchscreen.tap(mx, my);
    await frames(page, 10);
    check(covered && (await music()) === musicBefore && (await untouched()),
          `a tap on the overlay stays out of the game (music ${musicBefore} to ${await music()})`);

    // A stored value typed into the overlay goes to the browser's storage with the type it has:
    // a tap on the overlay's title takes the keyboard, Tab the first field (the first key's, an
    // int), Backspace clears what Tab selected.
    const firstTea = () => page.evaluate(() => localStorage.getItem("bubbletea:INDEX_FIRST_TEA"));
    const teaBefore = await firstTea();
    await page.touchscreen.tap(area.x + area.width / 2, area.y + 10);
    for (const key of ["Tab", "Backspace"]) {
      await frames(page, 3);
      await page.keyboard.press(key);
    }
    await frames(page, 3);
    await page.keyboard.type("3");
    await frames(page, 3);
    await page.keyboard.press("Enter");
    await frames(page, 3);
    check((await firstTea()) === "i:3" && (await untouched()),
          `a value edited in the overlay is stored with its type (INDEX_FIRST_TEA ${teaBefore} to ${await firstTea()})`);

    await threeFingerTap(page, play.x, play.y);
    await page.waitForFunction(() => window.bubbletea.overlay === null, kPatience);
    await frames(page, 10);
    const hiddenShot = await page.screenshot({ type: "png" });
    const hidden = await compareArea(browser, hiddenShot, menuShot, area);
    check(hidden.changed < 0.1 && (await untouched()),
          `a second three-finger tap hides it, the game untouched (${hidden.changed.toFixed(2)} of its place differs from the menu)`);

    // F2 hands the browser a PNG of the game to download; the page's links are watched for it.
    await page.evaluate(() => {
      window.downloaded = null;
      HTMLAnchorElement.prototype.click = async function () {
        const bytes = new Uint8Array(await (await fetch(this.href)).arrayBuffer());
        window.downloaded = { name: this.download, signature: Array.from(bytes.slice(1, 4)), size: bytes.length };
      };
    });
    await page.keyboard.press("F2");
    await page.waitForFunction(() => window.downloaded !== null, kPatience);
    const download = await page.evaluate(() => window.downloaded);
    check(/^screenshot-\d{8}-\d{6}\.png$/.test(download.name) && String.fromCharCode(...download.signature) === "PNG" &&
          download.size > 10000 && !(await page.evaluate(() => window.bubbletea.overlay)),
          `F2 downloads a screenshot (${download.name}, ${download.size} bytes) and opens nothing`);

    await tap(page, "ButtonPlay");
    await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("SelectDrinkPanel"), kPatience);
    check(true, "hidden, the overlay leaves the game its taps");
    check(errors.length === 0, `the overlay's page reported no errors${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  } catch (error) {
    check(false, `the overlay's checks played through (${error.message})`);
    await page.screenshot({ type: "png" }).then((s) => writeFile(join(out, "web-overlay-failed.png"), s)).catch(() => {});
  } finally {
    await page.close();
  }
}

// The game's picture is 1080x1920 (backends/sdl2/Letterbox.h), letterboxed upright in the page;
// the canvas gives it at most this many pixels in height (app/bubbletea-web/CanvasPixels.js).
const [kPictureWidth, kPictureHeight, kPictureCap] = [1080, 1920, 1536];

// Where the picture stands on a page `width` x `height` CSS pixels large, in CSS pixels.
function pictureOn(width, height) {
  const h = Math.min(height, (width * kPictureHeight) / kPictureWidth);
  const w = (h * kPictureWidth) / kPictureHeight;
  return { x: (width - w) / 2, y: (height - h) / 2, width: w, height: h };
}

// A DIY drink at its fullest: the third liquid, poured by a finger held on the cup until it is
// full, the list's unlocked toppings dropped in until the 41st brings the shake screen, which a
// shake ends: the cup fills again and the 41 toppings drop back in.
async function pourWith41Toppings(page) {
  const unlocked = [0, 1, 3, 4, 5]; // in the list's window, without scrolling; 2 is locked
  await tap(page, "ButtonDIY");
  await until(page, (b) => b.screens.split(" ").includes("ListWaterPanel") && b.ad === null);
  await tap(page, "Water 2");
  await tap(page, "ButtonOk");
  await untilDrink(page, (d, touchAndFill) => d.state === touchAndFill, kTouchAndFill);
  const { width, height } = page.viewport();
  await hold(page, width / 2, height / 2, `(b) => b.drink.state !== ${kTouchAndFill}`);
  // A tap the game lets pass (one too soon after the last) is made again, a few frames on.
  for (let n = 0; !(await shown(page, "ShakePanel")); ++n) {
    const before = (await drink(page)).toppings;
    await until(page, (b) => b.ad === null);
    await tap(page, "ButtonTopping(Clone)", unlocked[n % unlocked.length]);
    await page.evaluate((before) => new Promise((done) => {
      let left = 30;
      const look = () => {
        const b = window.bubbletea;
        if (b.drink.toppings > before || b.ad !== null || b.screens.split(" ").includes("ShakePanel") || --left <= 0) done();
        else requestAnimationFrame(look);
      };
      look();
    }), before);
  }
  await holdPhone(page, [0, 1, 0]);
  await shakePhone(page);
  await untilDrink(page, (d) => d.toppings === 41 && d.level > 11.5);
}

// How the page keeps up with the heaviest play, on a phone's page of `width` x `height` at a
// device pixel ratio of `ratio`, played by touch or by the mouse: a DIY drink with 41 toppings
// while the phone sways 25 degrees either way every 3 s (the toppings tumble, the tea stays in),
// at the processor's own speed and slowed 4x, about a mid-range phone's
// (Emulation.setCPUThrottlingRate). Prints the median and 95th percentile of the game's frame
// callback and the frames a second, over 180 frames each: the figures show the speed and are
// never judged, only a measurement without frames fails. On the way: the canvas is the page's
// size, its backing store capped, and a press where the picture shows the menu's music button,
// found from the picture's place rather than asked of the game, switches the music: the pointer
// lands where the player sees it.
async function measureFrames(browser, url, out, { width, height, ratio, touch }) {
  const name = `${width}x${height} at ${ratio}${touch ? ", touch" : ", mouse"}`;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  const shot = (what) => join(out, `web-frames-${width}x${height}-${what}.png`);
  try {
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
    await asPhone(page);
    await page.goto(url, { waitUntil: "load" });
    await startToMenu(page);
    const canvas = await page.$eval("#canvas", (c) => ({ width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight }));
    const picture = pictureOn(canvas.cssWidth, canvas.cssHeight);
    const scale = canvas.height / canvas.cssHeight;
    const expected = Math.min(ratio, Math.max(1, kPictureCap / picture.height));
    check(canvas.cssWidth === width && canvas.cssHeight === height && Math.abs(scale - expected) < 0.01 &&
          Math.round(picture.height * scale) <= kPictureCap,
          `${name}: the canvas fills the page, ${canvas.width}x${canvas.height} pixels behind it, ` +
          `${scale.toFixed(3)} a CSS pixel: the picture drawn ${Math.round(picture.height * scale)} pixels tall, at most ${kPictureCap}`);
    await frames(page, 10);
    await writeFile(shot("menu"), await page.screenshot({ type: "png" }));
    const music = () => page.evaluate(() => localStorage.getItem("bubbletea:MUSIC"));
    const musicBefore = await music();
    // The music button's middle, 126 and 134 of the picture's pixels from its top-left corner.
    await press(page, picture.x + (126 * picture.width) / kPictureWidth, picture.y + (134 * picture.height) / kPictureHeight);
    await page.waitForFunction((before) => localStorage.getItem("bubbletea:MUSIC") !== before, kPatience, musicBefore);
    check(true, `${name}: a press on the music button where the picture shows it switches the music (${musicBefore} to ${await music()})`);

    await pourWith41Toppings(page);
    await swayPhone(page, 25, 3000);
    await frames(page, 60);
    const cdp = await page.createCDPSession();
    for (const rate of [1, 4]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await frames(page, 30);
      await page.evaluate(() => window.bubbletea.frames(true));
      await frames(page, 180);
      const measured = await page.evaluate(() => window.bubbletea.frames(true));
      const held = await drink(page);
      console.log(`frames: ${name}, canvas ${canvas.width}x${canvas.height}, CPU ${rate}x, ${held.toppings} toppings: ` +
                  `frame callback ${measured.medianMs.toFixed(1)} ms median, ${measured.p95Ms.toFixed(1)} ms 95th percentile; ` +
                  `${measured.framesPerSecond.toFixed(1)} frames a second (${measured.frames} frames)`);
      check(measured.frames > 0 && held.toppings === 41, `${name}: frames were measured at CPU ${rate}x during the drink`);
    }
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await cdp.detach();
    await writeFile(shot("drink"), await page.screenshot({ type: "png" }));
    check(errors.length === 0, `${name}: the page reported no errors${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  } catch (error) {
    check(false, `${name}: the frames' measurement played through (${error.message})`);
    await page.screenshot({ type: "png" }).then((s) => writeFile(shot("failed"), s)).catch(() => {});
  } finally {
    await context.close();
  }
}

// A phone's page as players meet it: 390x844 CSS pixels at a pixel ratio of 3, played by touch.
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A button of the gameplay screen's that a tap on its empty space shows or hides.
const kHidable = "ButtonBackToSelectLevel";

// A phone's browser that grants the page the whole screen and cannot lock it upright (as iOS's
// Safari, or Chrome in a tab it will not lock), each ask recorded in window.asked with whether the
// player's tap was still active. Headless Chromium's real fullscreen would take a test's quick
// taps that follow it for a scroll.
const kScreenAsks = `
  window.asked = [];
  Element.prototype.requestFullscreen = function () {
    window.asked.push("fullscreen " + navigator.userActivation.isActive);
    return Promise.resolve();
  };
  screen.orientation.lock = (orientation) => {
    window.asked.push("lock " + orientation);
    return Promise.reject(new DOMException("no lock here", "NotSupportedError"));
  };`;

// A page of its own on a phone, in a browser context of its own (its own storage and service
// worker): `before` runs in the page before its scripts (what the phone's browser has or lacks),
// and with `sensor` the phone's motion reports from the start. Resolves to the page, its context
// and the errors it reports.
async function phonePage(browser, url, { sensor = true, before = "", viewport = kPhone } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  await page.setViewport(viewport);
  await asPhone(page, sensor);
  await page.evaluateOnNewDocument(before);
  await page.goto(url, { waitUntil: "load" });
  return { context, page, errors };
}

// Runs one case of the phone's checks on a page made by phonePage, closing its context after; a
// case that throws fails, with a screenshot of where it stopped.
async function phoneCase(browser, url, name, options, play) {
  const { context, page, errors } = await phonePage(browser, url, options);
  try {
    await play(page);
    check(errors.length === 0, `${name}: the page reported no errors${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  } catch (error) {
    check(false, `${name}: played through (${error.message})`);
    await page.screenshot({ type: "png" }).then((s) => writeFile(join(out, `web-phone-${name}-failed.png`), s)).catch(() => {});
  } finally {
    await context.close();
  }
}

// From the menu, a normal drink poured full; resolves to its tea's colour as [r, g, b].
async function pourFullDrink(page) {
  await tap(page, "ButtonPlay");
  await page.waitForFunction(() => window.bubbletea.drink?.tea != null && window.bubbletea.screens.split(" ").includes("SelectDrinkPanel"), kPatience);
  const tea = (await drink(page)).tea;
  await tap(page, "ButtonDrink");
  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("GameplayPanel"), kPatience);
  await untilDrink(page, (d, fill) => d.state !== fill && d.level > 11, kFill);
  return [1, 3, 5].map((i) => parseInt(tea.slice(i, i + 2), 16));
}

// Turning the phone onto its right side (clockwise, as Android reports it) tips the cup on the
// screen clockwise: its right rim goes down into the tea, which runs out there, the left one
// stays above it; onto its left side, the other way round.
async function checkTurns(browser, url) {
  await phoneCase(browser, url, "turns", {}, async (page) => {
    await startToMenu(page);
    await pourFullDrink(page);
    for (const [side, other, g] of [["right", "left", [-1, 0, 0]], ["left", "right", [1, 0, 0]]]) {
      const level = (await drink(page)).level;
      await holdPhone(page, g);
      await untilDrink(page, (d, level) => d.level < level - 0.4, level);
      await writeFile(join(out, `web-phone-turned-${side}.png`), await page.screenshot({ type: "png" }));
      const { rim, surface } = await drink(page);
      check(rim[side].y > surface.y && rim[other].y < surface.y,
            `turned ${side}, the tea runs out at the cup's ${side} rim (${other} rim at ${rim[other].y.toFixed(0)}, ` +
            `tea's surface at ${surface.y.toFixed(0)}, ${side} rim at ${rim[side].y.toFixed(0)} pixels down the page)`);
    }
  });
}

// iOS's motion question answered `answer`: the stub notes whether it was asked within the
// player's tap, and once granted the phone's motion reports.
const askForMotion = (answer) => `
  DeviceMotionEvent.requestPermission = async () => {
    window.motionAsked = navigator.userActivation.isActive;
    if ("${answer}" === "granted") { window.heldPhone = [0, 1, 0]; (${sendMotion})(); }
    return "${answer}";
  };`;

// Where an element of the page stands, in CSS pixels, and whether it shows.
const box = (page, selector) => page.$eval(selector, (e) => ({
  ...e.getBoundingClientRect().toJSON(), shown: e.checkVisibility(),
}));

// iOS asks the player for the motion sensor within the start tap. Granted, the phone's motion
// plays the drink and the page offers no controls of its own; denied, the page's tilt and shake
// controls come at once, saying why.
async function checkMotionPermission(browser, url) {
  await phoneCase(browser, url, "ios-granted", { sensor: false, before: askForMotion("granted") }, async (page) => {
    await startToMenu(page);
    await page.waitForFunction(() => window.bubbletea.motionChecked, kPatience);
    const state = await page.evaluate(() => ({ asked: window.motionAsked, answer: bubbletea.motion, hands: bubbletea.hands }));
    check(state.asked === true && state.answer === "granted" && state.hands === null,
          `iOS: the motion sensor is asked for within the start tap (${state.asked}); granted (${state.answer}), ` +
          `the page offers no controls of its own (${state.hands})`);
    await pourFullDrink(page);
    const full = (await drink(page)).level;
    await holdPhone(page, [-1, 0, 0]);
    await untilDrink(page, (d, level) => d.level < level - 1, full);
    check(true, "iOS: granted, the phone on its side drinks");
  });
  await phoneCase(browser, url, "ios-denied", { sensor: false, before: askForMotion("denied") }, async (page) => {
    await page.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
    await page.tap("#start");
    await page.waitForFunction(() => window.bubbletea.hands !== null, kPatience);
    const why = await page.$eval("#hands-why", (e) => e.textContent);
    const state = await page.evaluate(() => ({ hands: bubbletea.hands, checked: bubbletea.motionChecked }));
    await until(page, (b) => b.screens.split(" ").includes("MainPanel") && b.ad === null);
    await writeFile(join(out, "web-phone-denied.png"), await page.screenshot({ type: "png" }));
    check(state.hands === "denied" && /not allowed/.test(why) && (await box(page, "#tilt")).shown,
          `iOS: denied, the page's own tilt and shake controls show at once, saying why ("${why}")`);
  });
}

// A phone whose motion never reaches the page (no sensor, or a page served over plain HTTP):
// after a moment the page shows its own tilt control and shake button in the bars above and
// below the picture, which stands whole between them; the drink is drunk and remade through
// them, and no press on them reaches the game (the gameplay screen's tap on empty space hides
// its buttons). Once the phone's motion comes, they go and the picture has the page again.
async function checkWithoutMotion(browser, url) {
  await phoneCase(browser, url, "no-motion", { sensor: false }, async (page) => {
    await startToMenu(page);
    await page.waitForFunction(() => window.bubbletea.hands !== null, kPatience);
    await frames(page, 10);
    await writeFile(join(out, "web-phone-no-motion.png"), await page.screenshot({ type: "png" }));
    const [top, bottom, canvas, knob, shake] = await Promise.all(
      ["#hands-top", "#hands-bottom", "#canvas", "#tilt-knob", "#shake"].map((s) => box(page, s)));
    const picture = pictureOn(canvas.width, canvas.height);
    check(top.shown && bottom.shown && canvas.y >= top.bottom && canvas.bottom <= bottom.y &&
          picture.height >= 0.8 * (kPhone.height - top.height - bottom.height) && knob.height >= 44 && shake.height >= 44,
          `no motion: the page's controls show in bars of ${top.height}/${bottom.height} pixels, the picture ` +
          `${picture.width.toFixed(0)}x${picture.height.toFixed(0)} between them, knob ${knob.height} and shake button ${shake.height} pixels tall`);

    await pourFullDrink(page);
    // A tap on the game's empty space would hide its buttons; taps on the controls are no taps of
    // the game's.
    const reachable = () => page.evaluate((n) => window.bubbletea.button(n) !== null, kHidable);
    const hidable = await reachable();
    const [track, button] = [await box(page, "#tilt"), await box(page, "#shake")];
    for (const [x, y] of [[track.x + track.width / 2, track.y + track.height / 2], [button.x + button.width / 2, button.y + button.height / 2]]) {
      await page.touchscreen.tap(x, y);
      await frames(page, 10);
    }
    const after = await reachable();
    check(after === hidable, `no motion: taps on the controls never reach the game (its ${kHidable} ` +
          `${hidable ? "shown" : "hidden"} before them, ${after ? "shown" : "hidden"} after)`);
    const full = (await drink(page)).level;
    const y = track.y + track.height / 2;
    await page.touchscreen.touchStart(track.x + track.width / 2, y);
    for (let step = 1; step <= 8; ++step) await page.touchscreen.touchMove(track.x + track.width / 2 + (step / 8) * track.width / 2, y);
    await untilDrink(page, (d, level) => d.level < level - 1, full);
    await writeFile(join(out, "web-phone-no-motion-drinking.png"), await page.screenshot({ type: "png" }));
    await untilDrink(page, (d, end) => d.state === end, kEndDrink);
    await page.touchscreen.touchEnd();
    await untilDrink(page, (d, none) => d.state === none, kNone);
    const drunk = (await drink(page)).level;
    check(drunk < full - 3, `no motion: the tilt control held to its right end drinks the tea to its end (level ${full} to ${drunk})`);
    await untilDrink(page, (d) => d.shakeReady);
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await untilDrink(page, (d, fill) => d.state === fill, kFill);
    check(true, "no motion: the shake button remakes the drink");

    await holdPhone(page, [0, 1, 0]);
    await page.waitForFunction(() => window.bubbletea.hands === null, kPatience);
    await frames(page, 5);
    const back = await box(page, "#canvas");
    check(!(await box(page, "#hands-bottom")).shown && back.y === 0 && back.height === kPhone.height,
          `no motion: once the phone's motion comes the controls go, the canvas the page's whole again (${back.width}x${back.height})`);
  });
}

// Held on its side, where the browser cannot lock the page upright: the page turns to
// landscape and says to turn the phone upright; the phone held upright as the player sees it
// (turned anticlockwise, the page's screen at 90 degrees) is upright to the cup, which does not drain.
async function checkLandscape(browser, url) {
  await phoneCase(browser, url, "landscape", {}, async (page) => {
    await startToMenu(page);
    const asked = await page.evaluate(() => window.asked);
    check(asked.join(", ") === "fullscreen true, lock portrait",
          `the start tap asks for the whole screen, within the tap, and for the portrait lock (${asked.join(", ")})`);
    await pourFullDrink(page);
    const full = (await drink(page)).level;
    // The phone is turned first, and the page follows it, as on a phone.
    await page.evaluate(() => screen.orientation.addEventListener("change", () => { window.heldPhone = [1, 0, 0]; }));
    await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: true });
    await page.waitForFunction(() => screen.orientation.angle === 90 && window.heldPhone[0] === 1, kPatience);
    await frames(page, 120);
    const held = await drink(page);
    await writeFile(join(out, "web-phone-landscape.png"), await page.screenshot({ type: "png" }));
    const message = await box(page, "#upright");
    check(message.shown && message.width === kPhone.height, `in landscape the page says to turn the phone upright`);
    check(held.level > full - 0.05 && held.rim.left.y < held.surface.y && held.rim.right.y < held.surface.y,
          `in landscape, the phone upright as the player sees it keeps the cup upright: it does not drain (level ${full} to ${held.level})`);
  });
}

// The game's vibration buzzes a phone's own motor, as long as a controller rumbles, and only
// when the player has it on: switched off, nothing; switched on again, one buzz to feel it.
async function checkVibration(browser, url) {
  const motor = `navigator.vibrate = (ms) => { (window.buzzes ??= []).push(ms); return true; };`;
  await phoneCase(browser, url, "vibration", { before: motor }, async (page) => {
    await startToMenu(page);
    const vibration = () => page.evaluate(() => localStorage.getItem("bubbletea:VIBRATION"));
    await tap(page, "ButtonVibration");
    await page.waitForFunction(() => localStorage.getItem("bubbletea:VIBRATION") !== null, kPatience);
    const off = await page.evaluate(() => window.buzzes ?? []);
    await tap(page, "ButtonVibration");
    await page.waitForFunction(() => localStorage.getItem("bubbletea:VIBRATION") === null, kPatience);
    await frames(page, 5);
    const on = await page.evaluate(() => window.buzzes ?? []);
    check(off.length === 0 && on.join() === "400" && (await vibration()) === null,
          `the vibration switched off buzzes nothing (${off.join() || "none"}), switched on buzzes the phone for 400 ms (${on.join()})`);
  });
}

// Where the browser refuses to keep anything (a private window, a full quota) the player is
// told once that their progress will not be kept, and the game plays on.
async function checkRefusedStorage(browser, url) {
  const refuse = `Storage.prototype.setItem = function () {
    throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
  };`;
  await phoneCase(browser, url, "no-storage", { before: refuse }, async (page) => {
    await startToMenu(page);
    await page.waitForFunction(() => document.getElementById("notice").checkVisibility(), kPatience);
    const said = await page.$eval("#notice", (e) => e.textContent);
    await writeFile(join(out, "web-phone-no-storage.png"), await page.screenshot({ type: "png" }));
    const notice = await box(page, "#notice");
    await page.touchscreen.tap(notice.x + notice.width / 2, notice.y + notice.height / 2);
    await page.waitForFunction(() => !document.getElementById("notice").checkVisibility(), kPatience);
    await tap(page, "ButtonMusic");
    await frames(page, 30);
    check(/progress/.test(said) && !(await box(page, "#notice")).shown,
          `refused storage: the player is told once ("${said}"), and not again at the next refused write`);
  });
}

// The page's version as the build gives its service worker (cmake/ServiceWorker.cmake): a
// digest of every other file of the page.
async function pageVersion(root) {
  const files = (await readdir(root, { recursive: true, withFileTypes: true }))
    .filter((f) => f.isFile())
    .map((f) => relative(root, join(f.parentPath ?? f.path, f.name)).split(sep).join("/"))
    .filter((f) => f !== "service-worker.js")
    .sort();
  let digests = "";
  for (const file of files) digests += `${file} ${createHash("sha256").update(await readFile(join(root, file))).digest("hex")}\n`;
  return createHash("sha256").update(digests).digest("hex").slice(0, 16);
}

// The page kept by its service worker, under the build's version, plays after an offline
// reload: its server gone too, so that nothing can come from the network.
async function checkOffline(browser) {
  const own = await startServer({ root });
  let serving = true;
  try {
    await phoneCase(browser, own.url, "offline", {}, async (page) => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, kPatience);
      const kept = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("bubbletea-")));
      const version = `bubbletea-${await pageVersion(root)}`;
      check(kept.join() === version, `the service worker keeps the page under the build's version (${kept.join()}, the build's ${version})`);
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      own.server.closeAllConnections();
      await new Promise((done) => own.server.close(done));
      serving = false;
      await page.reload({ waitUntil: "load" });
      await startToMenu(page);
      await pourFullDrink(page);
      await writeFile(join(out, "web-phone-offline.png"), await page.screenshot({ type: "png" }));
      check(true, "offline, with no server, a reload plays the page from what the service worker kept: a drink poured");
    });
  } finally {
    if (serving) own.server.close();
  }
}

const { server, url } = await startServer({ root });
const browser = await puppeteer.launch({
  executablePath: option(args, "--browser", "/usr/bin/chromium"),
  headless: true,
  // WebGL without a GPU; the sandbox needs a user namespace that CI's root may not have.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});

let page = null;
try {
  page = await browser.newPage();
  const errors = [];
  const silences = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
    // What the game's sound says when a clip or the device is missing (backends/sdl2).
    if (/^no (sound|music|audio device)\b/.test(message.text())) silences.push(message.text());
  });
  // A phone held upright: the page fills it.
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
  await asPhone(page);
  await page.goto(url, { waitUntil: "load" });

  await page.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
  const firstFrame = await page.evaluate(() => window.bubbletea.firstFrame);
  console.log(`first frame ${Math.round(firstFrame)} ms after the page was asked for`);
  const loading = await page.evaluate(() => window.bubbletea.screens);
  check(loading.split(" ").includes("LoaddingPanel"), `the loading screen shows first (shown: "${loading}")`);

  await page.tap("#start");
  check(await page.$eval("#start", (start) => start.hidden), "the start tap clears the way to the game");
  // Browsers hold a page's sound until a gesture; after the tap the game's sound plays.
  await page.waitForFunction(() => window.bubbletea.module?.SDL2?.audioContext?.state === "running", kPatience);
  check(true, "after the start tap the game's sound plays");

  // The app-open ad comes at the end of loading, over the game, until the player closes it.
  await page.waitForFunction(() => window.bubbletea.ad !== null, kPatience);
  await writeFile(join(out, "web-app-open-ad.png"), await page.screenshot({ type: "png" }));
  const appOpen = await closeAd(page);
  check(appOpen?.kind === "app-open", `the app-open ad's card comes after loading and closes (${appOpen?.kind})`);
  await until(page, (b) => b.screens.split(" ").includes("MainPanel") && b.ad === null);
  const menu = await page.evaluate(() => window.bubbletea.screens);
  check(!menu.split(" ").includes("LoaddingPanel"), `the loading screen hands over to the menu (shown: "${menu}")`);

  const menuShot = await page.screenshot({ type: "png" });
  await writeFile(join(out, "web-menu.png"), menuShot);
  const phone = await readPicture(browser, menuShot, []);
  check(Math.abs(phone.width * 1920 - phone.height * 1080) <= 1920 && phone.width >= 100,
        `the menu is the game's 1080:1920 portrait (${phone.width}x${phone.height})`);
  check(phone.colours > 16, `the menu is drawn, not blank (${phone.colours} colours)`);

  // The preferences live in the browser's storage, each write committed as it returns: the sound
  // switched off on the menu is still off when the page is opened again.
  const music = () => page.evaluate(() => localStorage.getItem("bubbletea:MUSIC"));
  check((await music()) === "f:1", `the game keeps its music volume in the page's storage (${await music()})`);
  await page.touchscreen.tap(63, 67); // the menu's music button, top left
  await page.waitForFunction(() => localStorage.getItem("bubbletea:MUSIC") === "f:0", kPatience);
  await page.reload({ waitUntil: "load" });
  await startToMenu(page);
  check((await music()) === "f:0", `a reload keeps the music switched off (${await music()})`);
  const mutedShot = await page.screenshot({ type: "png" });
  await writeFile(join(out, "web-menu-muted.png"), mutedShot);

  // Taps through the carousel start a drink: the tea pours, its colour below its surface.
  await tap(page, "ButtonPlay");
  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("SelectDrinkPanel"), kPatience);
  // The carousel's centred card takes its tea's picture in a frame after the screen opens.
  await page.waitForFunction(() => window.bubbletea.drink?.tea != null, kPatience);
  const tea = (await drink(page)).tea;
  await tap(page, "ButtonDrink");
  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("GameplayPanel"), kPatience);
  await untilDrink(page, (d, fill) => d.state === fill && d.level > 6.5, kFill);
  const pour = await drink(page);
  const pourShot = await page.screenshot({ type: "png" });
  await writeFile(join(out, "web-pouring.png"), pourShot);
  const rgb = [1, 3, 5].map((i) => parseInt(tea.slice(i, i + 2), 16));
  const u = pour.unit;
  const [sx, sy] = [pour.surface.x, pour.surface.y];
  const below = await shareNear(browser, pourShot, [sx - 4 * u, sy + 0.8 * u, sx + 4 * u, sy + 3 * u], rgb, 40);
  const above = await shareNear(browser, pourShot, [sx - 4 * u, sy - 3 * u, sx + 4 * u, sy - 0.8 * u], rgb, 12);
  check(below > 0.6 && above < 0.1,
        `the pouring tea (${tea}) fills the cup below its surface (${below.toFixed(2)}) and not above (${above.toFixed(2)})`);

  // A locked topping's video unlocks it, kept in the page's storage.
  await tap(page, "ButtonSelectTopping");
  await tap(page, "ButtonTopping(Clone)", 2);
  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("PopupUnlockToppings"), kPatience);
  await tap(page, "ButtonWatchVideo");
  const video = await closeAd(page);
  check(video?.kind === "rewarded" && video.rewardEarned,
        `the rewarded video's card plays to its reward and closes (${video?.kind} ${video?.placement})`);
  const toppings = () => page.evaluate(() => localStorage.getItem("bubbletea:KEY_DATA_TOPPING"));
  await page.waitForFunction(() => (localStorage.getItem("bubbletea:KEY_DATA_TOPPING") ?? "").includes(",2,"),
                             kPatience);
  check(true, `watching the video unlocks topping 2 (${await toppings()})`);

  // The phone on its right side: the tea runs out of the cup as it is drunk, to its end.
  await untilDrink(page, (d, fill) => d.state !== fill, kFill);
  const full = (await drink(page)).level;
  await holdPhone(page, [-1, 0, 0]);
  // The page is the phone's own screen: held on its side, its picture stays upright and fills it,
  // the cup turning on it.
  await untilDrink(page, (d, level) => d.level < level, full - 1);
  const sideShot = await page.screenshot({ type: "png" });
  await writeFile(join(out, "web-on-its-side.png"), sideShot);
  const sideCorners = (await readPicture(browser, sideShot, [[0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98]])).points;
  check(sideCorners.every((c) => !near(c, kBars)),
        `held on its side, the page shows the phone's upright screen (corners ${sideCorners.join(" ")})`);
  await untilDrink(page, (d, end) => d.state === end, kEndDrink);
  await holdPhone(page, [0, 1, 0]);
  await untilDrink(page, (d, none) => d.state === none, kNone);
  const drunk = (await drink(page)).level;
  check(drunk < full - 3, `held on its side, the drink is drunk to its end (level ${full} to ${drunk})`);

  // A shake makes it again: the cup fills anew.
  await untilDrink(page, (d) => d.shakeReady);
  await shakePhone(page);
  await untilDrink(page, (d, fill) => d.state === fill, kFill);
  check(true, "a shake remakes the drink");

  // What the services received is in the page's log, a JSON object a line.
  const log = await page.evaluate(() => localStorage.getItem("bubbletea-log:services.jsonl") ?? "");
  const records = log.split("\n").filter((line) => line !== "").map((line) => {
    try { return JSON.parse(line); } catch { return null; }
  });
  const events = records.filter((r) => r?.type === "analytics_event").map((r) => r.fields.event);
  check(records.length > 0 && !records.includes(null) && events.length > 0,
        `the services' log keeps what they received (${records.length} records, events ${[...new Set(events)].join(" ")})`);

  // After a reload the unlocked topping drops straight into the cup, with no popup.
  await page.reload({ waitUntil: "load" });
  await startToMenu(page);
  await tap(page, "ButtonPlay");
  await tap(page, "ButtonDrink");
  await tap(page, "ButtonSelectTopping");
  await tap(page, "ButtonTopping(Clone)", 2);
  await untilDrink(page, (d) => d.toppings === 1);
  check(!(await shown(page, "PopupUnlockToppings")) && (await toppings()).includes(",2,"),
        `a reload keeps topping 2 unlocked (${await toppings()})`);

  await checkOverlay(browser, url, out);
  await checkTurns(browser, url);
  await checkMotionPermission(browser, url);
  await checkWithoutMotion(browser, url);
  await checkLandscape(browser, url);
  await checkVibration(browser, url);
  await checkRefusedStorage(browser, url);
  await checkOffline(browser);

  // A desktop browser's window, wider than tall: the picture stands in the middle, bars beside it.
  const wide = await browser.newPage();
  await wide.setViewport({ width: 1280, height: 800 });
  await wide.goto(url, { waitUntil: "load" });
  await wide.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
  const desktopShot = await wide.screenshot({ type: "png" });
  await writeFile(join(out, "web-desktop.png"), desktopShot);
  const desktop = await readPicture(browser, desktopShot, [[0.02, 0.5], [0.98, 0.5], [0.5, 0.5]]);
  const [left, right, middle] = desktop.points;
  check(near(left, kBars) && near(right, kBars) && !near(middle, kBars),
        `a wide window letterboxes the picture (left ${left}, right ${right}, middle ${middle})`);
  // The cap is for the phones' dense screens: at one device pixel a CSS pixel, the picture keeps
  // every pixel it has, never fewer.
  const wideCanvas = await wide.$eval("#canvas", (c) => `${c.width}x${c.height}`);
  check(wideCanvas === "1280x800", `at a pixel ratio of 1 the canvas has the page's own pixels (${wideCanvas})`);

  // The demo scenario played by the page's own build of the game gives, byte for byte, the trace
  // the headless game gives, whose digest the native tests keep; an address naming anything but
  // a shipped scenario plays nothing.
  if (digestFile !== null) {
    const expected = (await readFile(digestFile, "utf8")).trim();
    const played = await playScenario(browser, url, "demo");
    const digest = createHash("sha256").update(played.trace).digest("hex");
    if (digest !== expected) await writeFile(join(out, "web-demo-trace.jsonl"), played.trace);
    check(played.error === "" && digest === expected,
          `the demo played in the page gives the headless game's trace (${digest}${played.error})`);
    for (const name of ["../catalogue", "missing"]) {
      const refused = await playScenario(browser, url, name);
      check(refused.trace === "" && refused.error !== "", `"?scenario=${name}" plays nothing (${refused.error})`);
    }
  }

  for (const phone of [{ width: 412, height: 915, ratio: 2.6, touch: false },
                       { width: 390, height: 844, ratio: 3, touch: true }])
    await measureFrames(browser, url, out, phone);

  if (tracesDir !== null) await checkScenarioTraces(browser, url, tracesDir);

  check(silences.length === 0, `every clip had its sound${silences.length ? ": " + silences.join(" | ") : ""}`);
  const distinct = [...new Set(errors)];
  check(errors.length === 0,
        `the page reported no errors${errors.length ? `: ${errors.length}, ${distinct.slice(0, 5).join(" | ")}` : ""}`);
} catch (error) {
  const where = page === null ? "" : await page.evaluate(() => JSON.stringify(
    { screens: window.bubbletea.screens, drink: window.bubbletea.drink })).catch(() => "");
  check(false, `the page played through (${error.message}; ${where})`);
  // What the page showed when it stopped, for whoever reads the failure.
  if (page !== null)
    await page.screenshot({ type: "png" }).then((shot) => writeFile(join(out, "web-failed.png"), shot)).catch(() => {});
} finally {
  await browser.close();
  server.close();
}

console.log(`${failures.length === 0 ? "passed" : "failed"}: ${failures.length} of the page's checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
