// Checks the game's page in Debian's headless Chromium, driven over the DevTools protocol:
//   node tools/web/page-test.mjs --root PAGE_DIR --out DIR [--browser /usr/bin/chromium]
// The page is served from 127.0.0.1. On a phone-shaped screen the loading screen must hand over
// to the menu after the start tap; the menu's screenshot must be the game's portrait picture with
// something drawn in it; on a desktop-shaped window the picture must stand between the bars.
// Prints the time to the first frame. Exits 0 when every check passed, 1 otherwise.
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import puppeteer from "puppeteer-core";
import { startServer } from "./serve.mjs";

// The game's bars beside its picture (backends/sdl2/GameWindow.cpp).
const kBars = [43, 30, 26];
// Generous: the browser compiles the game and SwiftShader draws on the CPU.
const kPatience = { timeout: 120000 };

function option(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

const args = process.argv.slice(2);
const root = option(args, "--root", null);
const out = option(args, "--out", null);
if (root === null || out === null) {
  console.error("usage: node tools/web/page-test.mjs --root PAGE_DIR --out DIR [--browser PATH]");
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

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 3);

const { server, url } = await startServer({ root });
const browser = await puppeteer.launch({
  executablePath: option(args, "--browser", "/usr/bin/chromium"),
  headless: true,
  // WebGL without a GPU; the sandbox needs a user namespace that CI's root may not have.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});

try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  // A phone held upright: the page fills it.
  await page.setViewport({ width: 540, height: 960, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });

  await page.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
  const firstFrame = await page.evaluate(() => window.bubbletea.firstFrame);
  console.log(`first frame ${Math.round(firstFrame)} ms after the page was asked for`);
  const loading = await page.evaluate(() => window.bubbletea.screens);
  check(loading.split(" ").includes("LoaddingPanel"), `the loading screen shows first (shown: "${loading}")`);

  await page.tap("#start");
  check(await page.$eval("#start", (start) => start.hidden), "the start tap clears the way to the game");

  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("MainPanel"), kPatience);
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
  await page.waitForFunction(() => window.bubbletea.firstFrame !== null, kPatience);
  await page.tap("#start");
  await page.waitForFunction(() => window.bubbletea.screens.split(" ").includes("MainPanel"), kPatience);
  check((await music()) === "f:0", `a reload keeps the music switched off (${await music()})`);
  const mutedShot = await page.screenshot({ type: "png" });
  await writeFile(join(out, "web-menu-muted.png"), mutedShot);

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

  check(errors.length === 0, `the page reported no errors${errors.length ? ": " + errors.join(" | ") : ""}`);
} catch (error) {
  check(false, `the page played through (${error.message})`);
} finally {
  await browser.close();
  server.close();
}

console.log(`${failures.length === 0 ? "passed" : "failed"}: ${failures.length} of the page's checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
