package com.pinwheel.bridge;

import android.app.Activity;

// Stands in for the phone's JarClass: a few of its static methods, in the
// shapes the game calls them, each writing down how it was called.
public final class JarClass {
    private static final StringBuilder calls = new StringBuilder();

    private static void record(String call, Activity activity) {
        calls.append(call).append(" from ").append(activity).append('\n');
    }

    // The game's entry points, registered by the bridge when it finds this class.
    private static native void Receiver(String status);
    private static native void SetExternalPreferences(String text);
    private static native void SetMainActivityClassName(String name);
    private static native void ScreenShotPath(String path);

    // Every call written down since the last take, one a line.
    public static String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    public static void initialize(Activity a) {
        record("initialize()", a);
    }

    public static void showBanner(boolean top, Activity a) {
        record("showBanner(" + top + ")", a);
    }

    public static void submitScore(int board, int score, Activity a) {
        record("submitScore(int " + board + ", int " + score + ")", a);
    }

    public static void submitScore(int board, float score, Activity a) {
        record("submitScore(int " + board + ", float " + score + ")", a);
    }

    public static void analyticsEvent(String name, Activity a) {
        record("analyticsEvent(" + name + ")", a);
    }

    // The text as the Java side holds it: its length, then each UTF-16 code unit in hex.
    private static String units(String text) {
        StringBuilder s = new StringBuilder().append(text.length()).append(':');
        for (int i = 0; i < text.length(); ++i) s.append(String.format(" %04x", (int) text.charAt(i)));
        return s.toString();
    }

    public static void analyticsScreen(String name, Activity a) {
        record("analyticsScreen(" + units(name) + ")", a);
    }

    public static void showAchievements(Activity a) {
        record("showAchievements()", a);
        throw new IllegalStateException("no games service \uD83C\uDFAE, \uD800 alone, \u0000 inside");
    }

    // Answers from another thread, as an advertisement's callback does.
    public static void showInterstitial(Activity a) throws InterruptedException {
        record("showInterstitial()", a);
        Thread callback = new Thread(() -> Receiver("FullScreenAds_true"));
        callback.start();
        callback.join();
    }

    // Hands over the phone's settings, then answers, on the calling thread.
    public static void showLeaderBoards(Activity a) {
        record("showLeaderBoards()", a);
        SetExternalPreferences("1");
        SetMainActivityClassName("com.pinwheel.Main");
        ScreenShotPath("/sdcard/pinwheel \uD83C\uDFAF.png");
        Receiver("GoogleSignIn_true");
    }

    public static void rateApp(Activity a) {
        record("rateApp()", a);
        throw new IllegalStateException("no store on this phone");
    }
}
