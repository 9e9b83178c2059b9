/*
 * Holds the scale library: records keyed by scale string, named categories listing record keys, a
 * mark for custom records, and the current category and per-category scale selection. Category
 * names are kept sorted with a parallel vector of key lists, plus a most-recent-first list of the
 * same names. getData and setData turn the whole library into, and back from, a name-to-record
 * multi-map, and setData rebuilds the categories from it. Lookups take a role that filters by the
 * custom mark. The constructor fills in the built-in categories and scales.
 */
#include "library/databaselibrary.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMultiMap>
#include <QSet>

#include <algorithm>

// categoryNames and categoryScales always have the same size, and an index into one refers to the
// same category in the other; every method that changes one changes the other.
struct DatabaseLibraryPrivate
{
    QVector<QStringList> categoryScales;   // keys per category, same index as categoryNames
    QMap<QString, scale_data> records;     // one record per key, owned here
    QStringList customKeys;                // keys marked custom, in marking order
    // -1 means no category is selected.
    int currentCategoryIndex = -1;
    QStringList recentCategories;          // most recently created or selected first
    QVector<QString> categoryNames;        // in category order until a rename
    QMap<QString, int> currentScaleIndexes; // remembered selection per category name
};

DatabaseLibrary::DatabaseLibrary()
    : d(new DatabaseLibraryPrivate)
{
    loadDefault();
}

DatabaseLibrary::~DatabaseLibrary()
{
    delete d;
}

void DatabaseLibrary::loadDefault()
{
    // clear leaves the current category index and the remembered scale indexes as they were.
    clear();
    for (int c = 0; c < resetCategoryCount; ++c) {
        const QString name = QString::fromUtf8(resetCatrgoryData[c]);
        insertCategory(name);
        const int row = c + 1;
        // The scale tables are read one row past the category index.
        for (int j = 0; j < numResetScales[row]; ++j) {
            const scale_data& record = resetScaleData[row][j];
            // With AnyRole the custom mark is left alone; since clear emptied the custom list,
            // these records count as library records.
            setScaleData(record.Scale, record, AnyRole);
            appendScaleToCategory(name, record.Scale);
        }
    }
}

void DatabaseLibrary::clear()
{
    d->records.clear();
    d->categoryNames.clear();
    d->categoryScales.clear();
    d->recentCategories.clear();
    d->customKeys.clear();
}

void DatabaseLibrary::getData(QMap<QString, scale_data>& data) const
{
    // Looked up once: a search of the name list per category would make a
    // large library quadratic.
    QHash<QString, int> indexByName;
    indexByName.reserve(d->categoryNames.size());
    for (int i = 0; i < d->categoryNames.size(); ++i)
        indexByName.insert(d->categoryNames.at(i), i);

    // Built as a multi-map: a category goes out as one entry per record.
    QMultiMap<QString, scale_data> view;
    for (const QString& name : qAsConst(d->recentCategories)) {
        // An unknown name would give index 0 here; every name in the recent list is also in
        // categoryNames.
        const QStringList& keys = d->categoryScales.at(indexByName.value(name));
        if (keys.isEmpty()) {
            // An empty category still has to travel, as one blank record.
            view.replace(name, scale_data());
            continue;
        }
        for (const QString& key : keys) {
            scale_data record;
            // LibraryRole leaves custom records out of the export; their keys stay listed in the
            // category but are not written.
            if (getScaleData(key, record, LibraryRole))
                view.insert(name, record);
        }
    }
    data = view;
}

void DatabaseLibrary::setData(const QMap<QString, scale_data>& data)
{
    clear();
    const QMultiMap<QString, scale_data> view(data);

    // The map holds each name's records in one run, names in ascending
    // order, so every run is a new category. The categories are sorted once
    // here rather than once per insertion; the result is the one that
    // inserting them one by one gives.
    const QStringList names = view.uniqueKeys();
    d->categoryNames = names.toVector();
    sortStringVector(d->categoryNames);
    d->categoryScales = QVector<QStringList>(d->categoryNames.size());
    QHash<QString, int> indexByName;
    indexByName.reserve(d->categoryNames.size());
    for (int i = 0; i < d->categoryNames.size(); ++i)
        indexByName.insert(d->categoryNames.at(i), i);
    for (const QString& name : names) {
        d->recentCategories.prepend(name);
        d->currentScaleIndexes.insert(name, -1);
    }

    for (auto it = view.cbegin(); it != view.cend();) {
        const QString name = it.key();
        QStringList& keys = d->categoryScales[indexByName.value(name)];
        // A key listed twice in one category is listed once.
        QSet<QString> listed;
        for (; it != view.cend() && it.key() == name; ++it) {
            const scale_data& record = it.value();
            // The blank record that getData writes for an empty category is skipped here, so that
            // category comes back with an empty list.
            if (record.Scale.isEmpty() || record.Title.isEmpty())
                continue;
            // The first record met for a key wins; later ones only list it.
            if (!d->records.contains(record.Scale))
                d->records.insert(record.Scale, record);
            if (!listed.contains(record.Scale)) {
                listed.insert(record.Scale);
                keys.append(record.Scale);
            }
        }
    }
}

QStringList DatabaseLibrary::categories() const
{
    return QStringList(d->categoryNames.toList());
}

int DatabaseLibrary::categoryCount() const
{
    return d->categoryNames.size();
}

void DatabaseLibrary::insertCategory(const QString& name)
{
    // A name already present is ignored, and its place in the recent list is not changed.
    if (d->categoryNames.contains(name))
        return;

    // The lists are captured by name before sorting moves the names to new indexes.
    QMap<QString, QStringList> listsByName;
    for (int i = 0; i < d->categoryNames.size(); ++i)
        listsByName.insert(d->categoryNames.at(i), d->categoryScales.at(i));

    d->categoryNames.append(name);
    d->recentCategories.prepend(name);
    sortStringVector(d->categoryNames);

    // Every list follows its name to the new place; the new name gets an empty one.
    d->categoryScales.clear();
    for (const QString& sorted : qAsConst(d->categoryNames))
        d->categoryScales.append(listsByName.value(sorted));

    d->currentScaleIndexes.insert(name, -1);
}

void DatabaseLibrary::removeCategory(const QString& name)
{
    const int index = d->categoryNames.indexOf(name);
    if (index < 0)
        return;
    // Only the category goes; records it listed stay in the record map and any other lists.
    d->categoryNames.remove(index);
    d->categoryScales.remove(index);
    d->recentCategories.removeAll(name);
}

bool DatabaseLibrary::renameCategory(const QString& oldName, const QString& newName)
{
    const int index = d->categoryNames.indexOf(oldName);
    if (index < 0 || d->categoryNames.contains(newName))
        return false;
    // The name keeps its index.
    d->categoryNames[index] = newName;
    const int recent = d->recentCategories.indexOf(oldName);
    if (recent >= 0)
        d->recentCategories[recent] = newName;
    return true;
}

bool DatabaseLibrary::isEmptyCategory(const QString& name) const
{
    const int index = d->categoryNames.indexOf(name);
    // An unknown name also counts as empty.
    return index < 0 || d->categoryScales.at(index).isEmpty();
}

int DatabaseLibrary::indexOfCategory(const QString& name, int from) const
{
    return d->categoryNames.indexOf(name, from);
}

QStringList DatabaseLibrary::findCategoriesWithScale(const QString& key) const
{
    QStringList found;
    // Results come in recent order, most recent first.
    for (const QString& name : qAsConst(d->recentCategories)) {
        if (d->categoryScales.at(d->categoryNames.indexOf(name)).contains(key))
            found.append(name);
    }
    return found;
}

void DatabaseLibrary::setCurrentCategory(const QString& name)
{
    setCurrentCategoryIndex(d->categoryNames.indexOf(name));
}

void DatabaseLibrary::setCurrentCategoryIndex(int index)
{
    // An out-of-range index clears the selection without touching the recent list; a valid one
    // moves the name to the front of it.
    if (index < 0 || index >= d->categoryNames.size()) {
        d->currentCategoryIndex = -1;
        return;
    }
    d->currentCategoryIndex = index;
    const QString& name = d->categoryNames.at(index);
    d->recentCategories.removeAll(name);
    d->recentCategories.prepend(name);
}

int DatabaseLibrary::currentCagetoryIndex() const
{
    return d->currentCategoryIndex;
}

QString DatabaseLibrary::currentCategory() const
{
    // value() gives an empty string when no category is selected.
    return d->categoryNames.value(d->currentCategoryIndex);
}

void DatabaseLibrary::setCurrentScaleIndex(const QString& category, int index)
{
    const int categoryIndex = d->categoryNames.indexOf(category);
    if (categoryIndex < 0)
        return;
    // An index outside the list is remembered as -1; an unknown category is ignored.
    const bool inList = index >= 0 && index < d->categoryScales.at(categoryIndex).size();
    d->currentScaleIndexes.insert(category, inList ? index : -1);
}

int DatabaseLibrary::currentScaleIndex(const QString& category) const
{
    return d->currentScaleIndexes.value(category, -1);
}

QString DatabaseLibrary::currentScale() const
{
    if (d->currentCategoryIndex < 0 || d->currentCategoryIndex >= d->categoryNames.size())
        return QString();
    const QString& category = d->categoryNames.at(d->currentCategoryIndex);
    // Gives an empty string when the remembered index is -1.
    return scaleFromCategory(category, currentScaleIndex(category));
}

QStringList DatabaseLibrary::scalesFromCategory(const QString& category) const
{
    const int index = d->categoryNames.indexOf(category);
    return index < 0 ? QStringList() : d->categoryScales.at(index);
}

int DatabaseLibrary::scalesCountFromCategory(const QString& category) const
{
    return scalesFromCategory(category).size();
}

QString DatabaseLibrary::scaleFromCategory(const QString& category, int index) const
{
    return scalesFromCategory(category).value(index);
}

int DatabaseLibrary::indexOfScaleFromCategory(const QString& category, const QString& key, int from) const
{
    if (key.isEmpty())
        return -1;
    return scalesFromCategory(category).indexOf(key, from);
}

int DatabaseLibrary::appendScaleToCategory(const QString& category, const QString& key)
{
    const int index = d->categoryNames.indexOf(category);
    // Only a key that has a record and is not yet in the list is added; the result is its new
    // position, or -1.
    if (index < 0 || !d->records.contains(key))
        return -1;
    QStringList& keys = d->categoryScales[index];
    if (keys.contains(key))
        return -1;
    keys.append(key);
    return keys.size() - 1;
}

void DatabaseLibrary::appendScalesToCategory(const QString& category, const QList<QString>& keys)
{
    for (const QString& key : keys)
        appendScaleToCategory(category, key);
}

int DatabaseLibrary::insertScaleToCategory(const QString& category, int position, const QString& key)
{
    // Unlike appendScaleToCategory, this does not require the key to have a record.
    const int index = d->categoryNames.indexOf(category);
    if (index < 0)
        return -1;
    QStringList& keys = d->categoryScales[index];
    if (keys.contains(key))
        return -1;
    keys.insert(qBound(0, position, keys.size()), key);
    // Callers get back the position they asked for, not the clamped one.
    return position;
}

void DatabaseLibrary::removeScaleFromCategory(const QString& category, int position)
{
    const int index = d->categoryNames.indexOf(category);
    if (index < 0)
        return;
    QStringList& keys = d->categoryScales[index];
    if (position >= 0 && position < keys.size())
        keys.removeAt(position);
}

void DatabaseLibrary::clearScalesFromCategory(const QString& category)
{
    const int index = d->categoryNames.indexOf(category);
    if (index >= 0)
        d->categoryScales[index].clear();
}

void DatabaseLibrary::moveScale(int from, int to, const QString& category)
{
    const int index = d->categoryNames.indexOf(category);
    if (index < 0)
        return;
    QStringList& keys = d->categoryScales[index];
    if (from < 0 || from >= keys.size())
        return;
    // A target past the end goes to the last place: moving 0 to 10 in a three-key list puts the
    // key at 2.
    to = qBound(0, to, keys.size() - 1);
    if (from != to)
        keys.move(from, to);
}

void DatabaseLibrary::moveScale(int from, int to, const QString& sourceCategory, const QString& targetCategory)
{
    if (sourceCategory == targetCategory) {
        moveScale(from, to, sourceCategory);
        return;
    }
    // A missing target would take the key out of its source and list it nowhere.
    if (!d->categoryNames.contains(targetCategory))
        return;
    // An out-of-range source position gives an empty key, and nothing is moved.
    const QString key = scaleFromCategory(sourceCategory, from);
    if (key.isEmpty())
        return;
    removeScaleFromCategory(sourceCategory, from);
    insertScaleToCategory(targetCategory, to, key);
}

void DatabaseLibrary::setScaleData(const QString& key, const scale_data& data, UserRole role)
{
    // An existing record with the key is overwritten. LibraryRole clears the custom mark,
    // CustomRole sets it, and AnyRole leaves it as it was.
    d->records.insert(key, data);
    if (role == LibraryRole)
        d->customKeys.removeAll(key);
    else if (role == CustomRole && !d->customKeys.contains(key))
        d->customKeys.append(key);
}

bool DatabaseLibrary::getScaleData(const QString& key, scale_data& data, UserRole role) const
{
    if (!containsScale(key, role))
        return false;
    data = d->records.value(key);
    return true;
}

bool DatabaseLibrary::containsScale(const QString& key, UserRole role) const
{
    if (!d->records.contains(key))
        return false;
    // LibraryRole finds only unmarked records, CustomRole only marked ones, and AnyRole both.
    switch (role) {
    case LibraryRole:
        return !isCustomScale(key);
    case CustomRole:
        return isCustomScale(key);
    case AnyRole:
        break;
    }
    return true;
}

bool DatabaseLibrary::isListedScale(const QString& key) const
{
    // True only for a non-custom record listed in at least one category.
    return containsScale(key, LibraryRole) && !findCategoriesWithScale(key).isEmpty();
}

bool DatabaseLibrary::isCustomScale(const QString& key) const
{
    return d->customKeys.contains(key);
}

void DatabaseLibrary::setCustomScale(const QString& key)
{
    // Only keys that have a record can be marked.
    if (d->records.contains(key) && !d->customKeys.contains(key))
        d->customKeys.append(key);
}

QStringList DatabaseLibrary::customScales() const
{
    return d->customKeys;
}

void DatabaseLibrary::removeScale(const QString& key)
{
    // The key goes from every category, the custom list and the record map.
    for (QStringList& keys : d->categoryScales)
        keys.removeAll(key);
    d->customKeys.removeAll(key);
    d->records.remove(key);
}

void DatabaseLibrary::removeScalesWithCategory(const QString& category)
{
    const int index = d->categoryNames.indexOf(category);
    if (index < 0)
        return;
    // Unlike removeScale, the keys are cleared from this category's list only; other lists and the
    // custom list still name them.
    QStringList& keys = d->categoryScales[index];
    for (const QString& key : qAsConst(keys)) {
        if (!key.isEmpty())
            d->records.remove(key);
    }
    keys.clear();
}

void DatabaseLibrary::sortStringVector(QVector<QString>& names)
{
    // Under the C locale Qt compares code units and ignores numeric mode, which
    // would put "10 - ..." before "2 - ..."; the language-neutral rules, which
    // English uses, keep the order by number there.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator{locale};
    collator.setNumericMode(true);
    // Categories are expected to have unique names, so ties in the comparison do not arise.
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}
