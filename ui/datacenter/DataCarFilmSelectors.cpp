// The car selectors of the car-film page: the film-type tabs' cascade, the brand picker's
// driving, the series, year and model combos and the leaf loads they start.
#include "app/CMainWnd.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UICombo.h"
#include "platform/ui/UIControl.h"
#include "service/cache/AppGlobalData.h"
#include "ui/datacenter/BrandLetterGroups.h"
#include "ui/datacenter/CLetterWnd.h"
#include "ui/datacenter/DataCarFilmWnd.h"

#include <algorithm>

namespace {

// The children of the catalogue node the path leads to, as sorted records.
std::vector<NameRecord> SortedChildren(const std::vector<int>& path) {
    // BuildNameRecords numbers the names before it sorts them, so a record's index remains the
    // child's position in the catalogue. Children "B", "A" come back as "A" with index 1 and "B"
    // with index 0, and those indices are what later paths are built from.
    std::vector<std::wstring> names;
    GetAppGlobalData().carDataTree.GetChildNames(path, names);
    std::vector<NameRecord> records;
    BuildNameRecords(names, records, {}, true);
    return records;
}

}  // namespace

// One of the series, year and model combos: where its text is kept, how many chosen indices
// it needs (type first), its placeholder, its order and the level reset after a rebuild.
struct DataCarFilmWnd::CarCombo {
    // Members are named by pointer, so that one static table can serve whichever page object asks.
    CComboUI* DataCarFilmWnd::*combo;
    // The combo's text when it was last dropped down; a selection that differs from it resets the
    // deeper combos.
    std::wstring DataCarFilmWnd::*keptText;
    // For the year combo 3: type, brand and series must be chosen before its list can be looked
    // up.
    int needed;
    const wchar_t* placeholder;
    // True lists the sorted records from last to first, so the years run downwards.
    bool reversed;
    int resetLevel;  // 4: nothing
};

// Null for a sender that is none of the three combos. A null sender is turned away first, since it
// would otherwise match a combo that was not found in the skin.
const DataCarFilmWnd::CarCombo* DataCarFilmWnd::FindCarCombo(CControlUI* sender) const {
    static const CarCombo combos[] = {
        {&DataCarFilmWnd::seriesCombo, &DataCarFilmWnd::seriesText, 2, L"MainWndCheXi", false, 2},
        {&DataCarFilmWnd::yearCombo, &DataCarFilmWnd::yearText, 3, L"MainWndYear", true, 3},
        {&DataCarFilmWnd::modelCombo, &DataCarFilmWnd::modelText, 4, L"MainWndCheXing", false, 4},
    };
    if (sender == nullptr) {
        return nullptr;
    }
    for (const CarCombo& level : combos) {
        if (this->*level.combo == sender) {
            return &level;
        }
    }
    return nullptr;
}

// The tag is unsigned; going through INT_PTR brings a stored -1 back as -1. A missing control also
// counts as -1, that is, nothing chosen.
int DataCarFilmWnd::GetControlTag(CControlUI* control) const {
    return control != nullptr ? static_cast<int>(static_cast<INT_PTR>(control->GetTag())) : -1;
}

// Row 0 holds the placeholder, so a selection below 1 is no choice.
int DataCarFilmWnd::GetSelectedItemTag(CComboUI* combo) const {
    if (combo == nullptr || combo->GetCurSel() < 1) {
        return -1;
    }
    CControlUI* item = combo->GetItemAt(combo->GetCurSel());
    return item != nullptr ? GetControlTag(item) : -1;
}

// Gives the first count indices in the order type, brand, series, year, model, or an empty path
// when one of them is not chosen. With type 0, brand 4 and series 2, a count of 3 gives {0, 4, 2};
// with the series on its placeholder it gives {}.
std::vector<int> DataCarFilmWnd::ChosenPath(int count) const {
    const int chosen[] = {currentType.index, GetControlTag(brandCombo), GetSelectedItemTag(seriesCombo),
                          GetSelectedItemTag(yearCombo), GetSelectedItemTag(modelCombo)};
    std::vector<int> path(chosen, chosen + std::min(count, 5));
    if (std::any_of(path.begin(), path.end(), [](int index) { return index < 0; })) {
        return {};
    }
    return path;
}

void DataCarFilmWnd::GetInitialLetter(const NameRecord& record, std::string& letter) {
    letter = BrandInitialLetter(record.name);
}

void DataCarFilmWnd::OnPreDropDown(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    if (brandCombo != nullptr && msg.pSender == brandCombo) {
        OnBrandDropDown();
    } else if (const CarCombo* level = FindCarCombo(msg.pSender)) {
        OnCarComboDropDown(*level);
    }
}

void DataCarFilmWnd::OnBrandDropDown() {
    // Kept for OnBrandChosen, which treats a choice of this same name as no change.
    brandText = brandCombo->GetText().str();
    if (currentType.index < 0) {
        return;
    }
    if (pickerShown) {
        pickerShown = false;  // this drop-down only closes the toggle
        return;
    }
    pickerShown = true;
    const BrandGroups groups = GroupBrandsByLetter(SortedChildren({currentType.index}));
    CLetterWnd* picker = GetBrandPicker();
    if (picker == nullptr || groups.byLetter.empty()) {
        return;
    }
    // Equal rows are shown again without a refill, and the deeper combos are reset just when the
    // brand text is not among them. Different rows mean a new list, so series, year and model
    // start over.
    bool currentMissing = true;
    if (!picker->IsSameBrandList(groups.rows, brandText, currentMissing)) {
        picker->FillBrandList(groups.byLetter);
        ShowBrandPicker(brandCombo, brandCombo->GetText().str());
        ResetCarCombos(1);
    } else {
        ShowBrandPicker(brandCombo, brandCombo->GetText().str());
        if (currentMissing) {
            ResetCarCombos(1);
        }
    }
}

void DataCarFilmWnd::ShowBrandPicker(CComboUI* combo, const std::wstring& currentText) {
    CLetterWnd* picker = GetBrandPicker();
    if (combo == nullptr || picker == nullptr || PaintManager() == nullptr) {
        return;
    }
    // The combo's position is relative to the main window, while ShowAt expects a screen point;
    // the popup starts at the combo's lower edge.
    const RECT rc = combo->GetPos();
    POINT point{rc.left - 1, rc.bottom};
    ClientToScreen(MainHandle(), &point);
    picker->ShowAt(point, currentText);
}

// Runs when the picker's message reaches HandleCustomMessage. The picker is asked for the choice
// here because the message itself carries none.
void DataCarFilmWnd::OnBrandChosen() {
    CLetterWnd* picker = GetBrandPicker();
    if (picker == nullptr) {
        return;
    }
    const std::wstring name = picker->GetChosenBrand();
    const int index = picker->GetChosenBrandIndex();
    if (name.empty()) {
        return;
    }
    if (brandCombo != nullptr && name != brandText) {
        ResetCarCombos(1);
        brandCombo->SetText(name.c_str());
        brandCombo->SetTag(static_cast<UINT_PTR>(static_cast<INT_PTR>(index)));
        if (currentType.index < 0 || index < 0) {
            return;
        }
        // A brand that is itself a leaf: its drawings at once, their pictures behind the
        // catalogue's links after them.
        std::vector<CProjectData> items;
        GetAppGlobalData().carDataTree.GetLeafData({currentType.index, index}, items);
        for (CProjectData& item : items) {
            // The catalogue's thumbnail text is the link; FillTiles requests pictures by
            // thumbnailLink. If the brand yields no drawings, the two calls below empty the page
            // and hide the submit button.
            item.thumbnailLink = item.thumbnail;
        }
        FillTiles(items, false);
        UpdateSubmitButton(items);
    }
    pickerShown = false;
}

// Compares the rows behind the placeholder with the records and, on the way, selects the row that
// shows the current text. A false result may come after such a selection, so currentMissing counts
// only together with true.
bool DataCarFilmWnd::IsComboListUnchanged(CComboUI* combo, const std::vector<NameRecord>& records,
                                          const std::wstring& currentText, bool& currentMissing, bool reversed) {
    currentMissing = true;
    if (combo == nullptr || combo->GetCount() != static_cast<int>(records.size()) + 1) {
        return false;
    }
    const int count = static_cast<int>(records.size());
    for (int i = 1; i < combo->GetCount(); ++i) {
        // With three records reversed, row 1 is compared with record 2 and row 3 with record 0; in
        // normal order row 1 is compared with record 0.
        const NameRecord& record = records[static_cast<std::size_t>(reversed ? count - i : i - 1)];
        const CDuiString text = combo->GetItemAt(i)->GetText();
        if (text != record.name.c_str()) {
            return false;
        }
        if (text == currentText.c_str()) {
            combo->SelectItem(i, false, false);
            currentMissing = false;
        }
    }
    return true;
}

// Fills the combo at the moment it opens, from the choices to its left. An unchanged list is kept
// with its selection; a rebuilt one falls back to the placeholder and resets the deeper combos.
void DataCarFilmWnd::OnCarComboDropDown(const CarCombo& level) {
    CComboUI* combo = this->*level.combo;
    std::wstring& kept = this->*level.keptText;
    kept = combo->GetText().str();
    const std::vector<int> path = ChosenPath(level.needed);
    if (path.empty()) {
        return;
    }
    const std::vector<NameRecord> records = SortedChildren(path);
    bool currentMissing = true;
    if (IsComboListUnchanged(combo, records, kept, currentMissing, level.reversed)) {
        if (currentMissing) {
            ResetCarCombos(level.resetLevel);
        }
        return;
    }
    combo->RemoveAll();
    AddTaggedComboItem(combo, GetLanguageText(level.placeholder), kComboPlaceholderTag);
    auto add = [&](const NameRecord& record) { AddTaggedComboItem(combo, record.name, record.index); };
    if (level.reversed) {
        std::for_each(records.rbegin(), records.rend(), add);
    } else {
        std::for_each(records.begin(), records.end(), add);
    }
    combo->SelectItem(0, false, false);
    ResetCarCombos(level.resetLevel);
}

void DataCarFilmWnd::OnItemSelect(TNotifyUI& msg) {
    if (const CarCombo* level = FindCarCombo(msg.pSender)) {
        OnCarComboSelect(*level);
    }
}

void DataCarFilmWnd::OnCarComboSelect(const CarCombo& level) {
    // The old car's tiles go first, so picking a placeholder leaves an empty page too.
    FillTiles({}, false);
    CComboUI* combo = this->*level.combo;
    std::vector<int> path = ChosenPath(level.needed);
    const int own = GetSelectedItemTag(combo);
    if (path.empty() || own < 0) {
        return;
    }
    if (combo->GetCurSel() > 0) {
        if (combo->GetText().str() != this->*level.keptText) {
            ResetCarCombos(level.resetLevel);
        }
        // The chosen row completes the path: for the year combo type, brand and series plus the
        // year, four indices.
        path.push_back(own);
        leafItems.clear();
        GetAppGlobalData().carDataTree.GetLeafData(path, leafItems);
    }
    if (!leafItems.empty()) {
        // HandleMessage picks the flag up at its end and queues the load there; leafItems has to
        // stay filled until that load answers.
        leafDataReady = true;
    }
}
