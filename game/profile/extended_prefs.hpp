#pragma once
// Typed values over the preference store. Booleans and integers are integer entries, strings are
// string entries, and every structured value (vectors, colours, rotations, lists, records) is one
// string entry holding JSON text (see engine/prefs/prefs_json.hpp for the encodings).
//
// Only the boolean, integer and string writers flush; a JSON writer leaves its entry pending until
// the next flush that anyone asks for. A stored text that does not read as the requested type is
// logged as an error naming the key, and the reader returns its default; the entry is left as it
// is.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/prefs/prefs_json.hpp"

namespace game {

using engine::PrefsJson;

class ExtendedPrefs {
  public:
    ExtendedPrefs() = delete;

    /// Carries a list through the JSON form: a stored list is the object {"list": [...]}, never a
    /// bare array.
    template <typename T>
    struct ListWrapper {
        std::vector<T> list;

        friend void to_json(PrefsJson& j, const ListWrapper& w) {
            PrefsJson items = PrefsJson::array();
            for (const T& item : w.list) items.push_back(Encode(item));
            j = PrefsJson::object();
            j["list"] = std::move(items);
        }
        friend void from_json(const PrefsJson& j, ListWrapper& w) {
            const PrefsJson& items = j.at("list");
            if (!items.is_array()) {
                throw PrefsJson::type_error::create(302, "member 'list' is not an array", &items);
            }
            w.list.clear();
            w.list.reserve(items.size());
            for (const PrefsJson& item : items) w.list.push_back(item.get<T>());
        }
    };

    // --- store entries ---------------------------------------------------------------------
    /// Only a stored 1 reads as true.
    static bool GetBool(std::string_view key) { return GetBool(key, false); }
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    /// An absent key reads as no text (empty).
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);

    // --- JSON entries ----------------------------------------------------------------------
    static engine::Vec2 GetVector2(std::string_view key) { return Get(key, engine::Vec2{}); }
    static engine::Vec2 GetVector2(std::string_view key, engine::Vec2 defaultValue) {
        return Get(key, defaultValue);
    }
    static void SetVector2(std::string_view key, engine::Vec2 value) { Set(key, value); }

    static engine::Vec3 GetVector3(std::string_view key) { return Get(key, engine::Vec3{}); }
    static engine::Vec3 GetVector3(std::string_view key, engine::Vec3 defaultValue) {
        return Get(key, defaultValue);
    }
    static void SetVector3(std::string_view key, engine::Vec3 value) { Set(key, value); }

    static engine::Vec4 GetVector4(std::string_view key) { return Get(key, engine::Vec4{}); }
    static engine::Vec4 GetVector4(std::string_view key, engine::Vec4 defaultValue) {
        return Get(key, defaultValue);
    }
    static void SetVector4(std::string_view key, engine::Vec4 value) { Set(key, value); }

    /// An absent key reads as transparent black, not as the colour type's white.
    static engine::Color GetColor(std::string_view key) { return Get(key, engine::Color::Clear()); }
    static engine::Color GetColor(std::string_view key, engine::Color defaultValue) {
        return Get(key, defaultValue);
    }
    static void SetColor(std::string_view key, engine::Color value) { Set(key, value); }

    static engine::Quat GetQuaternion(std::string_view key) {
        return Get(key, engine::Quat::Identity());
    }
    static engine::Quat GetQuaternion(std::string_view key, engine::Quat defaultValue) {
        return Get(key, defaultValue);
    }
    static void SetQuaternion(std::string_view key, engine::Quat value) { Set(key, value); }

    /// A new list every time; the default is copied, never handed back.
    template <typename T>
    static std::vector<T> GetList(std::string_view key) {
        return GetList<T>(key, std::vector<T>{});
    }
    template <typename T>
    static std::vector<T> GetList(std::string_view key, const std::vector<T>& defaultValue) {
        ListWrapper<T> wrapper;
        wrapper.list = defaultValue;
        return Get<ListWrapper<T>>(key, wrapper).list;
    }
    template <typename T>
    static void SetList(std::string_view key, const std::vector<T>& value) {
        ListWrapper<T> wrapper;
        wrapper.list = value;
        Set(key, wrapper);
    }

    template <typename T>
    static T GetObject(std::string_view key) {
        return Get<T>(key, T{});
    }
    template <typename T>
    static T GetObject(std::string_view key, const T& defaultValue) {
        return Get<T>(key, defaultValue);
    }
    template <typename T>
    static void SetObject(std::string_view key, const T& value) {
        Set<T>(key, value);
    }

    /// The value under `key`; an absent key gives a fresh value rebuilt from the default's JSON.
    template <typename T>
    static T Get(std::string_view key, const T& defaultValue) {
        const std::string text = engine::Prefs().GetString(key, Encode(defaultValue).dump());
        try {
            return PrefsJson::parse(text).template get<T>();
        } catch (const nlohmann::json::exception& e) {
            // A damaged save must not stop the game: say which key is bad and go on with the
            // default. The entry stays as it is, so nothing is lost that might still be mended.
            ReportUnreadable(key, e.what());
            return defaultValue;
        }
    }
    /// The JSON of a value as it is stored.
    template <typename T>
    static PrefsJson Encode(const T& value) {
        return PrefsJson(value);
    }

    /// Stores the JSON text of `value`; no flush.
    template <typename T>
    static void Set(std::string_view key, const T& value) {
        engine::Prefs().SetString(key, Encode(value).dump());
    }

  private:
    static void ReportUnreadable(std::string_view key, std::string_view why);
};

}  // namespace game
