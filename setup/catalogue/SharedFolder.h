// A folder name that many records hold: copies share the one string, so that a catalogue of
// thousands of files named below one folder keeps it once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class SharedFolder {
public:
    SharedFolder() = default;
    SharedFolder(std::string name) : m_name(std::make_shared<const std::string>(std::move(name))) {}
    SharedFolder(const char* name) : SharedFolder(std::string(name)) {}

    const std::string& str() const { return m_name ? *m_name : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    friend bool operator==(const SharedFolder& folder, std::string_view name) { return folder.str() == name; }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<const std::string> m_name;  // none while empty
};
