#pragma once
// Records saved as JSON strings in the preference store.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace Store {

class PlayerPrefsRepository {
public:
    // Stores `value` as compact JSON under `key`; T needs to_json(nlohmann::ordered_json&, const T&).
    template <class T>
    static void Save(const std::string& key, const T& value) {
        nlohmann::ordered_json document;
        to_json(document, value);
        engine::PlayerPrefs::SetString(key, document.dump());
    }

    // A new T read from the string under `key`; null when the key is absent or empty.
    // T needs from_json(const nlohmann::json&, T&); a static T::ParseDocument(text), when T has one,
    // parses the text in place of nlohmann::json::parse.
    // @warning throws (nlohmann::json::exception or std::runtime_error) when the string is not a valid
    // document, or the key holds a value that is not a string.
    template <class T>
    static std::unique_ptr<T> Load(const std::string& key) {
        if (engine::PlayerPrefs::HasKey(key) && !engine::PlayerPrefs::HasString(key)) {
            throw std::runtime_error(key + " does not hold a document string");
        }
        return Parse<T>(engine::PlayerPrefs::GetString(key, ""));
    }

    // As Load, from the string under `key` in the preference file's backup.
    // @warning throws as Load does.
    template <class T>
    static std::unique_ptr<T> LoadBackup(const std::string& key) {
        return Parse<T>(engine::PlayerPrefs::GetBackupString(key, ""));
    }

    static void Delete(const std::string& key) { engine::PlayerPrefs::DeleteKey(key); }

private:
    template <class T>
    static std::unique_ptr<T> Parse(const std::string& text) {
        if (text.empty()) return nullptr;
        nlohmann::json document;
        if constexpr (requires { T::ParseDocument(text); }) {
            document = T::ParseDocument(text);
        } else {
            document = nlohmann::json::parse(text);
        }
        auto value = std::make_unique<T>();
        from_json(document, *value);
        return value;
    }
};

}  // namespace Store
