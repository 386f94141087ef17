#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/Utf.h"
#include "automation/refused_settings.h"

namespace {

// Each test works under an application name of its own and removes it afterwards.
constexpr const char* kTestApp = "ZentriSettingsTest";

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { Wipe(); }
    void TearDown() override { Wipe(); }
    static void Wipe() { platform::DeleteKeyTree(HKEY_CURRENT_USER, platform::SettingsKeyPath(kTestApp)); }
};

TEST_F(SettingsStore, ReadRules) {
    platform::WriteSetting(kTestApp, "config", "Timeout", "30");
    platform::WriteSetting(kTestApp, "Config", "Empty", "");
    platform::WriteSetting(kTestApp, "Config", "Chinese", "您的信箱");
    struct Case {
        const char *section, *key, *def, *want;
    } cases[] = {
        {"Config", "TimeOut", "", "30"},                                       // section and key compare without case
        {"CONFIG", "timeout", "9", "30"},      {"Config", "Never", "0", "0"},  // missing: the default
        {"Config", "Never", "", ""},                                           // missing, no default: empty
        {"Nowhere", "Never", "15", "15"},                                      // missing section
        {"Config", "Empty", "15", ""},                                         // stored empty text is not the default
        {"Config", "Chinese", "", "您的信箱"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ReadSetting(kTestApp, c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(platform::ReadSetting("ZentriNoSuchApp", "Config", "Any", "7"), "7");
}

// A write the store refuses says so and changes nothing; one it takes says so too.
TEST_F(SettingsStore, WriteTellsWhetherItWasStored) {
    EXPECT_TRUE(platform::WriteSetting(kTestApp, "Config", "Keep", "x"));
    {
        RefusedSettings refused(kTestApp);
        ASSERT_TRUE(refused.made());
        EXPECT_FALSE(platform::WriteSetting(kTestApp, "Config", "Keep", "y"));
        EXPECT_EQ(platform::ReadSetting(kTestApp, "Config", "Keep", "none"), "none");
    }
    EXPECT_TRUE(platform::WriteSetting(kTestApp, "Config", "Keep", "z"));
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Config", "Keep"), "z");
}

TEST_F(SettingsStore, DeleteKeyAndSection) {
    platform::WriteSetting(kTestApp, "Explorer", "0", "1");
    platform::WriteSetting(kTestApp, "Explorer", "5000", "1");
    platform::WriteSetting(kTestApp, "Config", "Keep", "x");
    platform::DeleteSetting(kTestApp, "Explorer", "0");
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Explorer", "0", "0"), "0");
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Explorer", "5000", "0"), "1");
    platform::DeleteSetting(kTestApp, "Explorer", "absent");  // no error, nothing changes
    platform::DeleteSetting(kTestApp, "NoSection", "absent");
    platform::DeleteSettingSection(kTestApp, "explorer");
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Explorer", "5000", "0"), "0");
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Config", "Keep"), "x");
    platform::DeleteSettingSection(kTestApp, "Explorer");  // already gone: no error
}

TEST_F(SettingsStore, KeyTreeGoesWithEverythingUnderIt) {
    const std::wstring root = platform::SettingsKeyPath(kTestApp);
    auto exists = [](const std::wstring& path) {
        HKEY k;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    };
    // Several subkeys at each level: deleting one must not skip its sibling.
    for (const wchar_t* path : {L"\\Tree\\A\\Deep\\Deeper", L"\\Tree\\A\\Other", L"\\Tree\\B", L"\\Beside"}) {
        HKEY k;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (root + path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"), 2 * sizeof(wchar_t));
        RegCloseKey(k);
    }
    EXPECT_EQ(platform::DeleteKeyTree(HKEY_CURRENT_USER, root + L"\\Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(exists(root + L"\\Tree"));
    EXPECT_TRUE(exists(root + L"\\Beside"));
    EXPECT_EQ(platform::DeleteKeyTree(HKEY_CURRENT_USER, root + L"\\Tree"), ERROR_SUCCESS);  // already gone
}

TEST_F(SettingsStore, WriteReplacesWholeValue) {
    platform::WriteSetting(kTestApp, "Config", "Host", "pop.example.com");
    platform::WriteSetting(kTestApp, "Config", "host", "a");
    EXPECT_EQ(platform::ReadSetting(kTestApp, "Config", "HOST"), "a");
}

// The place every program of the suite and the setup program name literally, not through our constant.
TEST(SettingsPlace, IsWhereTheOtherProgramsLookForIt) {
    const wchar_t* key = L"Software\\VB and VBA Program Settings\\Zentri\\ZentriSettingsTest";
    platform::WriteSetting(platform::kSettingsApp, "ZentriSettingsTest", "Probe", "写在这里");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    wchar_t value[32] = {};
    DWORD type = 0, bytes = sizeof value;
    EXPECT_EQ(RegQueryValueExW(k, L"Probe", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(platform::Narrow(value), "写在这里");
    // And what another program writes there is read back.
    RegSetValueExW(k, L"Other", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"42"), 3 * sizeof(wchar_t));
    RegCloseKey(k);
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "ZentriSettingsTest", "Other"), "42");
    platform::DeleteSettingSection(platform::kSettingsApp, "ZentriSettingsTest");
}

// The typed registry reader, on raw values written beside the settings.
class RegReader : public SettingsStore {
protected:
    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        HKEY k;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(kTestApp).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), bytes);
        RegCloseKey(k);
    }
    static std::string Read(const char* name) {
        return platform::ReadRegText(platform::kSettingsFolder, kTestApp, name, platform::kMarkerDefault,
                                     HKEY_CURRENT_USER, "SOFTWARE");
    }
};

TEST_F(RegReader, ValueKinds) {
    DWORD five = 5, minus = 0xFFFFFFFF;
    const wchar_t sz[] = L"Zentri has been installed successfully";
    const wchar_t expand[] = L"%SystemRoot%\\x";
    const wchar_t chinese[] = L"已经安装";
    const wchar_t nulOnly[] = L"";
    const BYTE binary[] = {1, 2, 3};
    const wchar_t multi[] = L"a\0b\0";
    Put(L"sz", REG_SZ, sz, sizeof sz);
    Put(L"expand", REG_EXPAND_SZ, expand, sizeof expand);
    Put(L"chinese", REG_SZ, chinese, sizeof chinese);
    Put(L"nulonly", REG_SZ, nulOnly, sizeof nulOnly);
    Put(L"zero", REG_SZ, nullptr, 0);
    Put(L"dword", REG_DWORD, &five, sizeof five);
    Put(L"negative", REG_DWORD, &minus, sizeof minus);
    Put(L"binary", REG_BINARY, binary, sizeof binary);
    Put(L"multi", REG_MULTI_SZ, multi, sizeof multi);
    Put(L"none", REG_NONE, binary, sizeof binary);
    struct Case {
        const char *name, *want;
    } cases[] = {
        {"sz", "Zentri has been installed successfully"},
        {"expand", "%SystemRoot%\\x"},  // not expanded
        {"chinese", "已经安装"},
        {"nulonly", ""},
        {"zero", "-2147483647"},
        {"dword", "5"},
        {"negative", "-1"},
        {"binary", "-2147483647"},
        {"multi", "-2147483647"},
        {"none", "-2147483647"},
        {"absent", "-2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.name), c.want) << c.name;
    EXPECT_EQ(platform::ReadRegText("No Such Folder", kTestApp, "sz", "dflt", HKEY_CURRENT_USER, "SOFTWARE"), "dflt");
}

// Other writers store texts with any byte count: an odd one, one without its NUL, none at all. Both
// readers take the text up to its NUL (or to its last whole character) whatever the count.
TEST_F(RegReader, StoredSizes) {
    const wchar_t latin[] = L"abc";
    const wchar_t chinese[] = L"已经";
    const wchar_t tail[] = L"ab\0cd";
    struct Case {
        const wchar_t* data;
        DWORD bytes;
        const char* want;  // nullptr: nothing stored, the reader's default
    } cases[] = {
        {latin, 8, "abc"},   {latin, 7, "abc"},    {latin, 6, "abc"},  // NUL, half a NUL, none
        {latin, 5, "ab"},    {latin, 2, "a"},      {latin, 1, ""},     // half of the last character
        {latin, 0, nullptr}, {chinese, 6, "已经"}, {chinese, 5, "已经"}, {chinese, 4, "已经"},
        {chinese, 3, "已"},  {tail, 12, "ab"},     {tail, 11, "ab"},  // up to the first NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Narrow(c.data) + " in " + std::to_string(c.bytes) + " bytes");
        Put(L"sized", REG_SZ, c.data, c.bytes);
        EXPECT_EQ(Read("sized"), c.want ? c.want : platform::kMarkerDefault);
        // The settings reader: a stored value, even an empty one, is never its default.
        EXPECT_EQ(platform::ReadSetting(kTestApp, "", "sized", "dflt"), c.want ? c.want : "");
    }
}

TEST_F(RegReader, StatusCodes) {
    DWORD five = 5;
    Put(L"dword", REG_DWORD, &five, sizeof five);
    Put(L"zero", REG_SZ, nullptr, 0);
    HKEY k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(kTestApp).c_str(), 0, KEY_READ, &k),
              ERROR_SUCCESS);
    platform::RegValue v;
    EXPECT_EQ(platform::ReadRegValue(k, "absent", v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v.kind, platform::RegValue::Kind::Nothing);
    EXPECT_EQ(platform::ReadRegValue(k, "dword", v), 0);
    EXPECT_EQ(v.kind, platform::RegValue::Kind::Integer);
    EXPECT_EQ(v.number, 5);
    EXPECT_EQ(platform::ReadRegValue(k, "zero", v), 0);
    EXPECT_EQ(v.kind, platform::RegValue::Kind::Nothing);
    RegCloseKey(k);
    EXPECT_EQ(platform::ReadRegValue(nullptr, "dword", v), ERROR_INVALID_HANDLE);
}

TEST(NumberText, ReadsAsStoredTextsAreRead) {
    struct Case {
        const char* text;
        std::optional<int32_t> want;
    } cases[] = {
        {"0", 0},     {"52", 52},    {" 7 ", 7},         {"-3", -3}, {"2.5", 2}, {"3.5", 4},
        {"-2.5", -2}, {"0.4999", 0}, {"1e3", 1000},      {"", {}},   {"  ", {}}, {"x", {}},
        {"12a", {}},  {"1 2", {}},   {"3000000000", {}}, {".5", 0},  {"+9", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ReadInt32(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(platform::ReadInt16("40000"), std::nullopt);
    EXPECT_EQ(platform::FormatNumber(42), "42");
    EXPECT_EQ(platform::FormatNumber(13.5), "13.5");
}

}  // namespace

namespace {
// The tests run in the Simplified Chinese locale the product is made for.
TEST(TestEnvironment, RunsWithChineseCodePage) { EXPECT_EQ(GetACP(), 936u); }
}  // namespace
