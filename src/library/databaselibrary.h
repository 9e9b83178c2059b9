#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "records/librarydata.h"

struct DatabaseLibraryPrivate;

// The scale library held in memory: categories of scale keys in category
// order, one record per key, custom marks for the temporary records that
// headers create, the current category and a most-recent-first list of
// category names. It emits nothing; callers refresh their own views.
class DatabaseLibrary
{
public:
    // A filter when a record is read, a flag when one is written.
    enum UserRole
    {
        AnyRole = 0,
        LibraryRole = 1,
        CustomRole = 2
    };

    DatabaseLibrary();
    ~DatabaseLibrary();
    DatabaseLibrary(const DatabaseLibrary&) = delete;
    DatabaseLibrary& operator=(const DatabaseLibrary&) = delete;

    // Whole library
    void loadDefault();
    void clear();
    void getData(QMap<QString, scale_data>& data) const;
    void setData(const QMap<QString, scale_data>& data);

    // Categories
    QStringList categories() const;
    int categoryCount() const;
    void insertCategory(const QString& name);
    void removeCategory(const QString& name);
    bool renameCategory(const QString& oldName, const QString& newName);
    bool isEmptyCategory(const QString& name) const;
    int indexOfCategory(const QString& name, int from = 0) const;
    QStringList findCategoriesWithScale(const QString& key) const;

    // Current category and scale
    void setCurrentCategory(const QString& name);
    void setCurrentCategoryIndex(int index);
    int currentCagetoryIndex() const;
    QString currentCategory() const;
    void setCurrentScaleIndex(const QString& category, int index);
    int currentScaleIndex(const QString& category) const;
    QString currentScale() const;

    // Category lists
    QStringList scalesFromCategory(const QString& category) const;
    int scalesCountFromCategory(const QString& category) const;
    QString scaleFromCategory(const QString& category, int index) const;
    int indexOfScaleFromCategory(const QString& category, const QString& key, int from = 0) const;
    int appendScaleToCategory(const QString& category, const QString& key);
    void appendScalesToCategory(const QString& category, const QList<QString>& keys);
    int insertScaleToCategory(const QString& category, int position, const QString& key);
    void removeScaleFromCategory(const QString& category, int position);
    void clearScalesFromCategory(const QString& category);
    void moveScale(int from, int to, const QString& category);
    void moveScale(int from, int to, const QString& sourceCategory, const QString& targetCategory);

    // Records
    void setScaleData(const QString& key, const scale_data& data, UserRole role);
    bool getScaleData(const QString& key, scale_data& data, UserRole role) const;
    bool containsScale(const QString& key, UserRole role) const;
    // A library record that some category lists: what the exclamation mark
    // shows and the add button will not store again.
    bool isListedScale(const QString& key) const;
    bool isCustomScale(const QString& key) const;
    void setCustomScale(const QString& key);
    QStringList customScales() const;
    void removeScale(const QString& key);
    void removeScalesWithCategory(const QString& category);

    static void sortStringVector(QVector<QString>& names);

private:
    DatabaseLibraryPrivate* d;
};
