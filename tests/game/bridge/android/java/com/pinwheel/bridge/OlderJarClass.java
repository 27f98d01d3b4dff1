package com.pinwheel.bridge;

import android.app.Activity;

// An older Java side: the calls the game makes, without the native methods
// through which the game takes its answers.
public final class OlderJarClass {
    public static void initialize(Activity a) {}
}
