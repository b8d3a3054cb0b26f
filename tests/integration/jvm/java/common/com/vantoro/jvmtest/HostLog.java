package com.vantoro.jvmtest;

import java.util.ArrayList;
import java.util.List;

/** Every call the library made into the test host, as "Class.method(arg,arg)" with short class names. */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String cls, String method, Object... args) {
        StringBuilder call = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) call.append(',');
            call.append(args[i]);
        }
        calls.add(call.append(')').toString());
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized int count(String call) {
        int n = 0;
        for (String c : calls) {
            if (c.equals(call)) n++;
        }
        return n;
    }

    public static synchronized String last() {
        return calls.isEmpty() ? "" : calls.get(calls.size() - 1);
    }
}
