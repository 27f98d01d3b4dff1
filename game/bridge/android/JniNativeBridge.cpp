// The phone's native bridge: static methods of the Java class JarClass,
// called through JNI on the game thread. Linked into the game on Android
// only; elsewhere, where a JDK is found, it is compiled on its own and
// called in a JVM by its test (see game/CMakeLists.txt). The class is looked
// up once, by the fully qualified name the build sets (PINWHEEL_JAR_CLASS);
// each call passes the current activity, read anew, as its last argument. A
// method the class lacks, or one that throws, is logged and the game goes on.
//
// The answers come back through the class's static native methods Receiver,
// SetExternalPreferences, SetMainActivityClassName and ScreenShotPath (each
// taking one String), registered when the class is found. The Java side may
// call them from any thread (an advertisement's callback runs on the UI
// thread): each message waits in an inbox under a lock until the game thread
// takes it. A native method the class does not declare is logged once.
//
// Text crosses as UTF-16 both ways (NewString, GetStringRegion): JNI's
// "UTF" calls take and give modified UTF-8, in which a character past
// U+FFFF is two encoded surrogates and a NUL is two bytes, and malformed
// input to NewStringUTF is undefined in the JVM.
#include "engine/platform/base/Log.h"
#include "engine/ui/Font.h"
#include "game/bridge/NativeBridge.h"

#include <SDL2/SDL_system.h>
#include <jni.h>

#include <mutex>
#include <string_view>
#include <utility>

#ifndef PINWHEEL_JAR_CLASS
// JNI's FindClass expects slashes between the package parts, not dots.
#define PINWHEEL_JAR_CLASS "com/pinwheel/bridge/JarClass"
#endif

namespace {

/// `text` as a Java string: each malformed UTF-8 byte becomes U+FFFD, a
/// NUL stays in, a character past U+FFFF becomes a surrogate pair.
jstring javaString(JNIEnv* env, std::string_view text) {
    std::vector<jchar> units;
    units.reserve(text.size());
    for (char32_t c : pw::ui::decodeUtf8(text)) {
        if (c < 0x10000) {
            units.push_back(jchar(c));
        } else {
            c -= 0x10000;
            units.push_back(jchar(0xD800 + (c >> 10)));
            units.push_back(jchar(0xDC00 + (c & 0x3FF)));
        }
    }
    return env->NewString(units.data(), jsize(units.size()));
}

/// The Java string `s` as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf8String(JNIEnv* env, jstring s) {
    std::vector<jchar> units(size_t(env->GetStringLength(s)));
    env->GetStringRegion(s, 0, jsize(units.size()), units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

using Message = NativeBridge::Message;

// What the Java side has sent and the game has not yet taken.
struct Inbox {
    std::mutex lock;
    std::vector<Message> messages;
};

Inbox& inbox() {
    static Inbox box;
    return box;
}

// The native method `To` of JarClass; any thread.
template <Message::To to>
void JNICALL receive(JNIEnv* env, jclass, jstring text) {
    Message message{to, text ? utf8String(env, text) : std::string()};
    Inbox& box = inbox();
    std::lock_guard hold(box.lock);
    box.messages.push_back(std::move(message));
}

class JniNativeBridge : public NativeBridge {
  public:
    void call(const std::string& method, const std::vector<Argument>& arguments) override {
        auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (!env || !findClass(env)) return;
        std::string signature = "(";
        std::vector<jvalue> values;
        std::vector<jstring> strings;
        for (const Argument& a : arguments) {
            jvalue v{};
            if (const bool* b = std::get_if<bool>(&a)) {
                signature += 'Z';
                v.z = *b ? JNI_TRUE : JNI_FALSE;
            } else if (const int* i = std::get_if<int>(&a)) {
                signature += 'I';
                v.i = *i;
            } else if (const float* f = std::get_if<float>(&a)) {
                signature += 'F';
                v.f = *f;
            } else {
                signature += "Ljava/lang/String;";
                strings.push_back(javaString(env, std::get<std::string>(a)));
                v.l = strings.back();
            }
            values.push_back(v);
        }
        signature += "Landroid/app/Activity;)V";
        auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
        jvalue last{};
        last.l = activity;
        values.push_back(last);
        jmethodID id = env->GetStaticMethodID(class_, method.c_str(), signature.c_str());
        if (!id) {
            env->ExceptionClear();  // NoSuchMethodError
            pw::log::warn("the native bridge has no method {}{}", method, signature);
        } else {
            env->CallStaticVoidMethodA(class_, id, values.data());
            if (env->ExceptionCheck())
                pw::log::warn("the native bridge's {} threw {}", method, takeException(env));
        }
        for (jstring s : strings) env->DeleteLocalRef(s);
        if (activity) env->DeleteLocalRef(activity);
    }

    std::vector<Message> takeMessages() override {
        Inbox& box = inbox();
        std::lock_guard hold(box.lock);
        return std::exchange(box.messages, {});
    }

  private:
    /// The pending exception as its toString() says it, cleared.
    static std::string takeException(JNIEnv* env) {
        jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        std::string text = "an exception";
        jclass objectClass = env->FindClass("java/lang/Object");
        auto described = static_cast<jstring>(
            env->CallObjectMethod(thrown, env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;")));
        if (described && !env->ExceptionCheck()) text = utf8String(env, described);
        env->ExceptionClear();
        if (described) env->DeleteLocalRef(described);
        env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
        return text;
    }

    bool findClass(JNIEnv* env) {
        if (class_ || looked_) return class_ != nullptr;
        looked_ = true;
        jclass local = env->FindClass(PINWHEEL_JAR_CLASS);
        if (!local) {
            if (env->ExceptionCheck()) env->ExceptionClear();
            pw::log::error("the native bridge class {} is missing", PINWHEEL_JAR_CLASS);
            return false;
        }
        class_ = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        registerEntryPoints(env);
        return true;
    }

    /// Binds the class's native entry points to the inbox.
    void registerEntryPoints(JNIEnv* env) {
        using To = Message::To;
        const std::pair<const char*, void*> entryPoints[] = {
            {"Receiver", reinterpret_cast<void*>(&receive<To::Receiver>)},
            {"SetExternalPreferences", reinterpret_cast<void*>(&receive<To::SetExternalPreferences>)},
            {"SetMainActivityClassName", reinterpret_cast<void*>(&receive<To::SetMainActivityClassName>)},
            {"ScreenShotPath", reinterpret_cast<void*>(&receive<To::ScreenShotPath>)},
        };
        for (const auto& [name, function] : entryPoints) {
            char signature[] = "(Ljava/lang/String;)V";
            JNINativeMethod method{const_cast<char*>(name), signature, function};
            if (env->RegisterNatives(class_, &method, 1) != JNI_OK) {
                env->ExceptionClear();  // NoSuchMethodError
                pw::log::warn(
                    "the native bridge class {} declares no native {}(String); what it sends there "
                    "cannot reach the game",
                    PINWHEEL_JAR_CLASS, name);
            }
        }
    }

    jclass class_ = nullptr;
    bool looked_ = false;
};

}  // namespace

std::unique_ptr<NativeBridge> NativeBridge::platform() {
    return std::make_unique<JniNativeBridge>();
}
