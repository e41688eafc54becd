package org.abchatch.app;

/** An activity without any of the methods the game calls. */
public class AppActivity {
    public static String Show_Level_call(long level) { return "Level " + level; }
}
