#pragma once
// The record editor: the address book's one window. It shows a contact at a time on three pages,
// walks the table in number order and adds, modifies, deletes and looks records up.
#include <windows.h>

namespace addressbook {

inline constexpr const char* kRecordEditorClass = "LinvoraForm5";
inline constexpr const char* kRecordEditorCaption = " Velmo快捷小工具 - 通讯薄";

inline constexpr const char* kAttention = "注意";
inline constexpr const char* kErrorTitle = "错误";
inline constexpr const char* kAlreadyRunning = "通讯录已经在运行，请检查是否最小化！";
inline constexpr const char* kDatabaseUnavailable = "无法打开通讯录数据库，请重新安装该软件！";
inline constexpr const char* kNoRecords = "已经没有纪录，请添加！";
inline constexpr const char* kNumberExists = "编号已经存在，请重新输入";
inline constexpr const char* kNumberEmpty = "编号不能为空，请填写编号！";
inline constexpr const char* kNameEmpty = "姓名栏不可为空";
inline constexpr const char* kModifyWithoutNumber = "编号不能为空，请确定你要修改该资料";
inline constexpr const char* kModifyQuestion = "您确定修改该条记录吗？";
inline constexpr const char* kDeleteQuestion = "你确定要删除记录吗？";
inline constexpr const char* kEnterLookupNumber = "请您输入要查找的编号！";
inline constexpr const char* kLookupNotFound = "没有找到匹配记录！";
inline constexpr const char* kLookupFailedTitle = "查找失败";
inline constexpr const char* kFieldIsEmpty = "该栏没有内容！";
inline constexpr const char* kAddressTooLong = "该栏内容太长，无法打开！";
// When the engine refuses a write, the boxes keep what the user typed.
inline constexpr const char* kStoreFailed = "无法写入通讯录数据库，操作没有完成！";

// Control ids, by role.
enum EditorControl : int {
    kIdNumberBox = 510,       // txtnub; the field boxes txt(1) to txt(39) follow it, see FieldBoxId
    kIdSexList = 551,         // ComXB
    kIdZodiacList = 552,      // ComSX
    kIdStarSignList = 553,    // ComXZ
    kIdCategoryList = 554,    // ComLB
    kIdFind = 560,            // 查找
    kIdAdd = 561,             // 添加
    kIdSaveOrModify = 562,    // 修改 / 保存
    kIdDeleteOrCancel = 563,  // 删除 / 取消
    kIdClearFields = 564,     // 重填
    kIdPageButton = 565,      // pages 个人, 业务, 家庭: 565 to 567
    kIdSetNumber = 568,       // 设置编号
    kIdViewMode = 569,        // 查看模式
    kIdFirst = 571,           // 首纪录
    kIdPrevious = 572,        // 前纪录
    kIdNext = 573,            // 后纪录
    kIdLast = 574,            // 尾纪录
    kIdQuickView = 577,
    kIdBusinessWeb = 578,  // business web address
    kIdPersonalMail = 579,
    kIdPersonalWeb = 580,
    kIdBusinessMail = 581,
    kIdQuickViewLabel = 582,  // 快速查看：
    kIdPageFrame = 583,       // page frames: 583 to 585
};
// The id of field box txt(i), i = 1 to 39.
constexpr int FieldBoxId(int i) { return kIdNumberBox + i; }

// The window carries this property once every control of its three pages exists: the first page
// is made before the first paint, the other two just after it. Automation that looks controls up
// by id waits for it.
inline constexpr const wchar_t* kEditorReadyProperty = L"ready";

// The whole program: single-instance test, database, window, message loop. Returns the exit code.
int RunAddressBook();

}  // namespace addressbook
