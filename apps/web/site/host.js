// The page's stand-in for the ad SDK and the host activity: the same classes, methods, modes and
// answers as the desktop's Java host, reached by the game through JNI (window.abcHost). Nothing
// is ever shown to the child; every call is logged to the console as "[host] call -> result".
// The mode comes from the address: ?ads=quiet (the default), full, none or instant
"use strict";

(function () {
  const NEVER = -1;
  // otherAds: the icon ad, the overlay, the app-open ad and the rectangle banner
  const modes = {
    quiet: { otherAds: NEVER, interstitial: 3000, bannerHeight: 0, reward: NEVER, rewardFails: false },
    full: { otherAds: 3000, interstitial: 3000, bannerHeight: 90, reward: 5000, rewardFails: false },
    none: { otherAds: NEVER, interstitial: NEVER, bannerHeight: 0, reward: 5000, rewardFails: true },
    instant: { otherAds: 0, interstitial: 0, bannerHeight: 90, reward: 0, rewardFails: false },
  };

  const log = (call, result) => console.log(`[host] ${call} -> ${result}`);
  const sdk = (event) => console.log(`[sdk] ${event}`);
  const quote = (text) => (text === null || text === undefined ? "null" : `"${text}"`);

  const asked = new URLSearchParams(location.search).get("ads");
  const label = asked && asked in modes ? asked : "quiet";
  const mode = modes[label];
  // As the desktop SDK's, the clock starts when the game first asks for the host
  let start;
  const nowMs = () => performance.now() - start;

  // One kind of ad: ready a fixed delay after start, and again that long after each showing
  class AdSlot {
    constructor(delayMs) {
      this.delayMs = delayMs;
      this.readyAtMs = delayMs;
    }
    isReady(now) {
      return this.delayMs !== NEVER && now >= this.readyAtMs;
    }
    consume(now) {
      if (!this.isReady(now)) return false;
      this.readyAtMs = now + this.delayMs;
      return true;
    }
  }

  const icon = new AdSlot(mode.otherAds);
  const overlay = new AdSlot(mode.otherAds);
  const appOpen = new AdSlot(mode.otherAds);
  const rectangle = new AdSlot(mode.otherAds);
  const interstitial = new AdSlot(mode.interstitial);
  let bannerPlace = null;
  let rewardLoaded = false;

  // The game's native methods, called as the JVM would: with the environment, no class object
  // and, for a text, a new host string that the method releases
  function callGame(call, nativeName, text) {
    const method = globalThis.Module && Module["_" + nativeName];
    if (!method || !Module.calledRun) {
      sdk(`${call} -> the game's library is not loaded`);
      return;
    }
    const env = Module._abcPageJniEnv();
    if (text === undefined) {
      method(env, 0);
    } else {
      const size = Module.lengthBytesUTF8(text) + 1;
      const utf8 = Module._malloc(size);
      Module.stringToUTF8(text, utf8, size);
      const string = Module._abcPageNewString(utf8);
      Module._free(utf8);
      method(env, 0, string);
    }
    sdk(`${call} -> delivered to the game`);
  }
  // As the SDK's own thread would: after the game's call has returned
  const callGameSoon = (...args) => setTimeout(() => callGame(...args), 0);
  const rewarded = "Java_org_abchatch_promodeck_PromoDeckRewardedAdmob_";

  function scheduleRewardLoad() {
    if (mode.reward === NEVER) return;
    setTimeout(() => {
      if (mode.rewardFails) {
        callGame("PromoDeckOnRewardAdFailedToLoad()", rewarded + "PromoDeckOnRewardAdFailedToLoad");
        return;
      }
      rewardLoaded = true;
      callGame("PromoDeckOnRewardADLoaded()", rewarded + "PromoDeckOnRewardADLoaded");
    }, mode.reward);
  }

  const answer = (call, yes) => {
    const text = yes ? "YES" : "NO";
    log(call, quote(text));
    return text;
  };
  const show = (call, slot, what) =>
    log(call, slot.consume(nowMs()) ? `${what} shown and closed` : `${what} not loaded`);
  function showBanner(call, place) {
    if (mode.bannerHeight === 0) {
      log(call, "no banner loaded");
      return;
    }
    bannerPlace = place;
    log(call, `banner shown at the ${place}, ${mode.bannerHeight} px high`);
    callGameSoon(`BannerAdLoaded(${quote(place)})`,
                 "Java_org_abchatch_app_HostActivity_BannerAdLoaded", place);
  }

  const VOID = "()V";
  const TEXT = "()Ljava/lang/String;";
  // Each host class: its static methods by name, with their descriptors
  const classes = {
    "org/abchatch/promodeck/PromoDeckBridge": {
      isIconLoaded: [TEXT, () => answer("isIconLoaded()", icon.isReady(nowMs()))],
      isLoadinterstitialAd: [TEXT, () => answer("isLoadinterstitialAd()", interstitial.isReady(nowMs()))],
      isAlertLoaded: [TEXT, () => answer("isAlertLoaded()", overlay.isReady(nowMs()))],
      bannerHeight: [TEXT, () => {
        const height = String(bannerPlace === null ? 0 : mode.bannerHeight);
        log("bannerHeight()", quote(height));
        return height;
      }],
      ShowAlertAD: [VOID, () => show("ShowAlertAD()", overlay, "overlay ad")],
      moreApps: [VOID, () => log("moreApps()", "would open the more-games page")],
      RewardVideoAD: [VOID, () => {
        if (!rewardLoaded) {
          log("RewardVideoAD()", "reward ad not loaded");
          return;
        }
        rewardLoaded = false;
        log("RewardVideoAD()", "reward ad shown and closed");
        callGameSoon("PromoDeckOnUserEarnedReward()", rewarded + "PromoDeckOnUserEarnedReward");
        scheduleRewardLoad();
      }],
      AppOpenAD: [VOID, () => show("AppOpenAD()", appOpen, "app-open ad")],
      bannerAdTop: [VOID, () => showBanner("bannerAdTop()", "top")],
      bannerAdBottom: [VOID, () => showBanner("bannerAdBottom()", "bottom")],
      hideBanner: [VOID, () => {
        log("hideBanner()", bannerPlace === null ? "no banner shown" : "banner hidden");
        bannerPlace = null;
      }],
      interstitialAd: [VOID, () => show("interstitialAd()", interstitial, "interstitial")],
      showRectangleBanner: ["(I)V", (position) => {
        const call = `showRectangleBanner(${position})`;
        log(call, rectangle.isReady(nowMs()) ? `rectangle banner shown at position ${position}`
                                             : "rectangle banner not loaded");
      }],
      rectangleBannerHide: [VOID, () => log("rectangleBannerHide()", "rectangle banner hidden")],
      // A rectangle of width 0 and height 0 removes the icon ad
      showIconAd: ["(IIII)V", (left, top, width, height) => {
        const call = `showIconAd(${left}, ${top}, ${width}, ${height})`;
        if (width === 0 && height === 0) {
          log(call, "icon ad removed");
        } else if (icon.isReady(nowMs())) {
          log(call, `icon ad shown at (${left}, ${top}), ${width} x ${height} px`);
        } else {
          log(call, "icon ad not loaded");
        }
      }],
    },
    // A page has no store, no sponsor pages and no analytics service: each call says so
    "org/abchatch/app/AppActivity": {
      Review_Popup: [VOID, () => log("Review_Popup()", "would open the store's rating dialog")],
      showVideoSponsorAdsMethod: [VOID, () =>
        log("showVideoSponsorAdsMethod()", "would open the sponsor's video page")],
      showSponsorAdsMethod: [VOID, () => log("showSponsorAdsMethod()", "would open the sponsor's page")],
      AppOpenMethod: [VOID, () => log("AppOpenMethod()", "nothing to do in a page")],
      firebaseEvent: ["(Ljava/lang/String;)V", (name) =>
        log(`firebaseEvent(${quote(name)})`, "no analytics service in a page")],
      Show_Level_call: ["(I)Ljava/lang/String;", (level) => {
        const text = `Level ${level}`;
        log(`Show_Level_call(${level})`, quote(text));
        return text;
      }],
    },
  };

  function startOnce() {
    if (start !== undefined) return;
    start = performance.now();
    if (asked && !(asked in modes)) sdk(`unknown ads mode ${quote(asked)}, using quiet`);
    sdk(`ads mode ${label}`);
    scheduleRewardLoad();
  }

  globalThis.abcHost = {
    // A class, or one of its static methods with exactly that descriptor
    has(className, method, descriptor) {
      startOnce();
      const type = classes[className];
      if (!type) return false;
      if (method === null) return true;
      return Object.hasOwn(type, method) && type[method][0] === descriptor;
    },
    call(className, method, descriptor, args) {
      return classes[className][method][1](...args);
    },
  };

})();
