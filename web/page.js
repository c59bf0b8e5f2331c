// The page around the game: starts it, asks for what a phone gives only after a tap (sound, and on
// iOS the motion sensor), keeps the screen awake while playing, and follows the game's screens.
// The game calls onFirstFrame, onScreens, onDrink, onAd and onOverlay (app/bubbletea-web/WebGame.cpp), and in a
// scenario run (index.html?scenario=NAME) onTrace (app/bubbletea-web/PageScenario.cpp).
"use strict";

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
  module: null,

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
  },

  onDrink(drink) {
    this.drink = drink;
  },

  onAd(ad) {
    this.ad = ad;
  },

  onOverlay(overlay) {
    this.overlay = overlay;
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
    return JSON.parse(this.module.ccall("bubbletea_button", "string", ["string", "number"], [name, index]));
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

  // Runs inside the tap's own handler: iOS grants motion only there.
  async begin() {
    if (this.started || this.firstFrame === null) return;
    this.started = true;
    document.getElementById("start").hidden = true;
    document.getElementById("canvas").focus();
    if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
      try {
        await DeviceMotionEvent.requestPermission();
      } catch (error) {
        console.warn("Bubble Tea: no motion sensor, the keys and mouse tilt the phone (" + error + ")");
      }
    }
    await this.keepAwake();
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

document.getElementById("start").addEventListener("click", () => bubbletea.begin());
// F1 and F2 are the developer overlay's: the browser's own (Chrome's help on F1) stays shut. The
// game still hears them.
document.addEventListener("keydown", (event) => {
  if (event.key === "F1" || event.key === "F2") event.preventDefault();
});
document.addEventListener("visibilitychange", () => bubbletea.keepAwake());
