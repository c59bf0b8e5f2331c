// The page around the game: starts it, asks for what a phone gives only after a tap (sound, on
// iOS the motion sensor, on Android the whole screen held upright), keeps the screen awake while
// playing, follows the game's screens, and plays the phone's tilt and shake by its own controls
// where the phone's motion never reaches the page. The game calls onFirstFrame, onScreens,
// onDrink, onAd, onOverlay and onStorageRefused (app/bubbletea-web/WebGame.cpp), and in a
// scenario run (index.html?scenario=NAME) onTrace (app/bubbletea-web/PageScenario.cpp).
"use strict";

// How long after the start tap (and the motion permission's answer) a phone's motion must have
// come before the page offers its own controls: a phone's sensor reports many times a second.
const kMotionPatienceMs = 1500;
// The tilt control's ends turn the phone this far: past its side, where the drink runs out fast.
const kTiltDegrees = 120;
// The played phone eases back upright at this rate once the knob is let go (as
// backends/sdl2/TiltModel.h lets go), which the knob follows.
const kTurnRate = 120;
// The thinnest bars the controls fit in; on a screen whose bars beside the picture are thinner,
// the picture shrinks to leave them that much.
const [kTopBar, kBottomBar] = [40, 72];
// The game's portrait picture (backends/sdl2/Letterbox.h).
const kPictureAspect = 1080 / 1920;

window.bubbletea = {
  startedAt: performance.now(),
  firstFrame: null, // milliseconds from the page's start to the game's first frame
  screens: "",      // the screens the game shows, by name, space-separated
  started: false,   // whether the player has tapped to start
  drink: null,      // the liquid in the cup and the carousel's tea, as the game last told
  ad: null,         // the test ad's card over the game, if one is up
  overlay: null,    // where the developer overlay stands, in the page's pixels, while it is shown
  trace: null,      // a scenario run's trace, JSON Lines, once it has ended
  traceError: null, // why the run stopped or could not start, or "" when it played through
  motion: null,     // the iOS motion permission's answer, when it was asked for
  motionSeen: false, // whether the phone's own motion has reached the page
  motionChecked: false, // whether the page has waited for the phone's motion as long as it does
  hands: null,      // why the page's own tilt and shake controls show, while they do
  storageRefused: false, // whether the browser refused to keep the player's progress
  module: null,
  // Whether the page is played by the finger, as on a phone: only there the page offers its own
  // controls, asks for the whole screen and says to turn the phone upright.
  phone: matchMedia("(pointer: coarse)").matches,

  start() {
    const status = document.getElementById("status");
    BubbleTea({
      canvas: document.getElementById("canvas"),
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
    }).then((module) => {
      this.module = module;
    }).catch((error) => {
      status.textContent = "The game could not start: " + error;
    });
  },

  onFirstFrame() {
    this.firstFrame = performance.now();
    const play = document.getElementById("play");
    play.disabled = false;
    play.textContent = "Tap to play";
    this.keepForOffline();
  },

  // The page's files kept by a service worker, so that it plays again offline and installed: one
  // registered once the game is up, not to slow its first download.
  keepForOffline() {
    if (!("serviceWorker" in navigator) || !isSecureContext) return;
    navigator.serviceWorker.register("service-worker.js").catch((error) => {
      console.warn("Bubble Tea: the page will not play offline (" + error + ")");
    });
  },

  // The browser refuses to keep the preferences (a private window, a full quota): said once.
  onStorageRefused() {
    if (this.storageRefused) return;
    this.storageRefused = true;
    this.notify("This browser is not keeping your progress: it will be gone when you close the page.");
  },

  // A word over the top of the picture, until tapped or some seconds have gone.
  notify(text) {
    const notice = document.getElementById("notice");
    notice.textContent = text;
    notice.classList.remove("fading");
    notice.hidden = false;
    clearTimeout(this.noticeTimer);
    this.noticeTimer = setTimeout(() => this.dismissNotice(), 10000);
  },

  dismissNotice() {
    const notice = document.getElementById("notice");
    notice.classList.add("fading");
    setTimeout(() => { notice.hidden = true; }, 400);
  },

  // The game tells where things stand on its canvas, which its own controls' bars may push down
  // the page: here they are where they stand on the page.
  onPage(point) {
    if (point === null) return null;
    const canvas = document.getElementById("canvas").getBoundingClientRect();
    return { ...point, x: point.x + canvas.left, y: point.y + canvas.top };
  },

  onDrink(drink) {
    if (drink.surface) drink.surface = this.onPage(drink.surface);
    if (drink.rim) drink.rim = { left: this.onPage(drink.rim.left), right: this.onPage(drink.rim.right) };
    this.drink = drink;
  },

  onAd(ad) {
    if (ad !== null) ad.close = this.onPage(ad.close);
    this.ad = ad;
  },

  onOverlay(overlay) {
    this.overlay = this.onPage(overlay);
  },

  onTrace(trace, error) {
    this.trace = trace;
    this.traceError = error;
    document.getElementById("status").textContent = error === "" ? "The scenario played through" : error;
  },

  // Where a finger reaches the `index`-th shown button of that name, in the page's pixels, or
  // null when none can now.
  button(name, index = 0) {
    if (this.module === null) return null;
    return this.onPage(JSON.parse(this.module.ccall("bubbletea_button", "string", ["string", "number"], [name, index])));
  },

  // How the game's frames went since the last restart: how many, the median and 95th percentile
  // of the time the game took in each (the browser's frame callback, in milliseconds) and the
  // frames a second; `restart` then starts a new measurement. Null before the game plays.
  frames(restart = false) {
    if (this.module === null) return null;
    return JSON.parse(this.module.ccall("bubbletea_frames", "string", ["number"], [restart ? 1 : 0]));
  },

  onScreens(names) {
    this.screens = names;
    document.body.dataset.screens = names;
  },

  // Runs inside the tap's own handler: iOS grants motion, and browsers the whole screen, only
  // there, so both are asked for before anything waits.
  async begin() {
    if (this.started || this.firstFrame === null) return;
    this.started = true;
    document.getElementById("start").hidden = true;
    document.getElementById("canvas").focus();
    const permission = this.askForMotion();
    this.fillScreen();
    this.motion = await permission;
    if (this.motion === "denied") this.missMotion("denied");
    else setTimeout(() => this.missMotion(isSecureContext ? "none" : "insecure"), kMotionPatienceMs);
    await this.keepAwake();
  },

  // iOS's question to the player, where there is one; resolves to its answer or null.
  async askForMotion() {
    if (typeof DeviceMotionEvent === "undefined" || typeof DeviceMotionEvent.requestPermission !== "function") return null;
    try {
      return await DeviceMotionEvent.requestPermission();
    } catch (error) {
      console.warn("Bubble Tea: the motion sensor cannot be asked for (" + error + ")");
      return "denied";
    }
  },

  // A phone's browser tab shows the game on the whole screen, held upright, where the browser
  // lets a page ask (Android's Chrome, in fullscreen only); elsewhere the page says to turn the
  // phone upright. An installed page has both from its manifest already.
  fillScreen() {
    if (!this.phone || matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) return;
    const root = document.documentElement;
    const request = root.requestFullscreen ?? root.webkitRequestFullscreen;
    if (typeof request !== "function") return;
    Promise.resolve(request.call(root, { navigationUI: "hide" }))
      .then(() => screen.orientation?.lock?.("portrait"))
      .catch(() => {});
  },

  missMotion(reason) {
    this.motionChecked = true;
    if (!this.motionSeen) this.showHands(reason);
  },

  // The phone's own motion came: the page's controls give way to it.
  onMotion(event) {
    const a = event.accelerationIncludingGravity;
    if (this.motionSeen || !a || ![a.x, a.y, a.z].every(Number.isFinite)) return;
    this.motionSeen = true;
    this.hideHands();
  },

  // The page's own tilt control and shake button, with the line saying why: `reason` is
  // "denied" (the player said no to iOS's question), "insecure" (a phone's browser gives motion
  // only to secure pages) or "none" (no sensor reports).
  showHands(reason) {
    if (!this.phone || this.motionSeen || this.hands !== null) return;
    this.hands = reason;
    document.getElementById("hands-why").textContent = {
      denied: "Motion is not allowed: tilt and shake down here",
      insecure: "No motion on a plain http page: tilt and shake here",
      none: "No motion sensor found: tilt and shake down here",
    }[reason];
    document.getElementById("hands").hidden = false;
    document.body.classList.add("hands");
    this.layOutHands();
  },

  hideHands() {
    if (this.hands === null) return;
    this.hands = null;
    this.tilt.release();
    document.getElementById("hands").hidden = true;
    document.body.classList.remove("hands");
    this.layOutHands();
  },

  // The bars are the ones beside the picture, or as thick as the controls need where those are
  // thinner. The game hears of its canvas's new size through the window's resize event, as SDL
  // listens.
  layOutHands() {
    const [width, height] = [innerWidth, innerHeight];
    const bar = Math.max(0, (height - Math.min(height, width / kPictureAspect)) / 2);
    const style = document.body.style;
    style.setProperty("--hands-top", Math.ceil(Math.max(bar, kTopBar)) + "px");
    style.setProperty("--hands-bottom", Math.ceil(Math.max(bar, kBottomBar)) + "px");
    window.dispatchEvent(new Event("resize"));
  },

  // The tilt control: the knob's place along the track is the phone's turn while a finger holds
  // it; let go, it goes back to the middle as the phone eases back upright. The game hears each
  // change of the turn (bubbletea_hands), never the finger.
  tilt: {
    angle: 0,     // degrees the game has been told, clockwise
    held: false,
    releasedAt: 0,
    releasedFrom: 0,

    // The angle the knob stands at now: the finger's, or on its way back upright.
    now() {
      if (this.held) return this.angle;
      const left = Math.max(0, Math.abs(this.releasedFrom) - kTurnRate * (performance.now() - this.releasedAt) / 1000);
      return Math.sign(this.releasedFrom) * left;
    },

    grab(event) {
      event.preventDefault();
      const track = event.currentTarget;
      track.setPointerCapture?.(event.pointerId);
      this.angle = this.now();
      this.held = true;
      this.follow(event);
    },

    follow(event) {
      if (!this.held) return;
      event.preventDefault();
      const track = document.getElementById("tilt").getBoundingClientRect();
      const reach = Math.max(1, track.width / 2 - 28);
      const share = Math.max(-1, Math.min(1, (event.clientX - (track.left + track.width / 2)) / reach));
      const angle = share * kTiltDegrees;
      bubbletea.turnPhone(true, angle - this.angle);
      this.angle = angle;
      this.draw();
    },

    release() {
      if (!this.held) return;
      this.held = false;
      this.releasedFrom = this.angle;
      this.releasedAt = performance.now();
      this.angle = 0;
      bubbletea.turnPhone(false, 0);
      const back = () => {
        this.draw();
        if (!this.held && this.now() !== 0) requestAnimationFrame(back);
      };
      back();
    },

    draw() {
      const angle = this.now();
      const track = document.getElementById("tilt");
      const reach = Math.max(1, track.clientWidth / 2 - 28);
      document.getElementById("tilt-knob").style.transform = `translateX(${(angle / kTiltDegrees) * reach}px)`;
      document.getElementById("tilt-phone").style.transform = `rotate(${angle}deg)`;
      track.setAttribute("aria-valuenow", String(Math.round(angle)));
    },
  },

  // The played phone's turn, to the game: held or let go, and turned by `degrees` more.
  turnPhone(held, degrees) {
    this.module?.ccall("bubbletea_hands", null, ["number", "number"], [held ? 1 : 0, degrees]);
  },

  shake(event) {
    event.preventDefault();
    this.module?.ccall("bubbletea_shake", null, [], []);
  },

  // A screen lock ends the wake lock; it is asked for again each time the page comes back.
  async keepAwake() {
    if (!this.started || !("wakeLock" in navigator) || document.visibilityState !== "visible") return;
    try {
      await navigator.wakeLock.request("screen");
    } catch (error) {
      console.warn("Bubble Tea: the screen may dim while playing (" + error + ")");
    }
  },
};

document.body.classList.toggle("phone", bubbletea.phone);
document.getElementById("start").addEventListener("click", () => bubbletea.begin());
window.addEventListener("devicemotion", (event) => bubbletea.onMotion(event));
document.getElementById("notice").addEventListener("click", () => bubbletea.dismissNotice());
// The controls are the page's own: no press on them is ever the game's (SDL listens on the canvas).
const tilt = document.getElementById("tilt");
tilt.addEventListener("pointerdown", (event) => bubbletea.tilt.grab(event));
tilt.addEventListener("pointermove", (event) => bubbletea.tilt.follow(event));
for (const end of ["pointerup", "pointercancel", "lostpointercapture"])
  tilt.addEventListener(end, () => bubbletea.tilt.release());
document.getElementById("shake").addEventListener("pointerdown", (event) => bubbletea.shake(event));
for (const bar of document.querySelectorAll(".bar"))
  bar.addEventListener("touchstart", (event) => event.preventDefault(), { passive: false });
window.addEventListener("resize", (event) => {
  if (event.isTrusted && bubbletea.hands !== null) bubbletea.layOutHands();
});
// F1 and F2 are the developer overlay's: the browser's own (Chrome's help on F1) stays shut. The
// game still hears them.
document.addEventListener("keydown", (event) => {
  if (event.key === "F1" || event.key === "F2") event.preventDefault();
});
document.addEventListener("visibilitychange", () => bubbletea.keepAwake());
