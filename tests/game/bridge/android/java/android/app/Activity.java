package android.app;

// Stands in for the phone's activity: the bridge passes one as every call's
// last argument.
public class Activity {
    @Override
    public String toString() {
        return "activity";
    }
}
