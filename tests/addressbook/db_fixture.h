#pragma once
// A fresh copy of the installation's empty contacts database in a folder of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "automation/automation.h"

namespace dbtest {

// A new empty folder under the temporary folder; removed with its files when the test ends.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        static int serial = 0;
        path_ = autom::Narrow(base) + "linvora-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial);
        CreateDirectoryW(autom::Widen(path_).c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(autom::Widen(dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring n = fd.cFileName;
                if (n == L"." || n == L"..") continue;
                std::string child = dir + "\\" + autom::Narrow(n);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileW(autom::Widen(child).c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(autom::Widen(dir).c_str());
    }

private:
    std::string path_;
};

inline std::string EmptyDatabase() { return autom::TestFolder() + "\\userdata-empty.zt"; }

inline bool FileExists(const std::string& path) {
    return GetFileAttributesW(autom::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Copies the empty database to folder\data\userdata.zt and returns that path.
inline std::string PlaceEmptyDatabase(const std::string& folder) {
    CreateDirectoryW(autom::Widen(folder + "\\data").c_str(), nullptr);
    std::string path = addressbook::DatabasePath(folder);
    EXPECT_TRUE(CopyFileW(autom::Widen(EmptyDatabase()).c_str(), autom::Widen(path).c_str(), FALSE))
        << "copying " << EmptyDatabase();
    return path;
}

// Adds a row whose number and name are given and whose other fields are empty text.
inline void AddContact(addressbook::TableCursor& t, const std::string& number, const std::string& name) {
    t.AddNew();
    for (std::string_view f : addressbook::kFields) t.SetField(f, "");
    t.SetField("number", number);
    t.SetField("name", name);
    ASSERT_TRUE(t.Update()) << t.LastError();
}

}  // namespace dbtest
