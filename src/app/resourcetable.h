#pragma once

#include "ui/shell/router.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// What a request path resolves to: the table entry's name, where its bytes are, and its media type.
struct ResolvedResource {
    QString name;
    QString location; // a resource path (":/logo.png") or, for a page, the URL of its screen
    QString mediaType;
};

// The table of everything the interface is drawn from, carried inside the executable. Pages
// ("index.html", "detail.html", "404.html") name the screens that show them; every other entry is a
// picture, data file or catalogue under the same name as in the resources folder.
class ResourceTable {
public:
    ResourceTable(QHash<QString, QString> entries);

    // The embedded assets plus the pages of the interface.
    static const ResourceTable& embedded();

    // Drops one trailing "/", percent-decodes (invalid UTF-8 becomes replacement characters), then tries
    // the name, the name + ".html", and the home page, in that order.
    std::optional<ResolvedResource> resolve(const QString& requestPath) const;

    QByteArray read(const ResolvedResource& resource) const;
    bool contains(const QString& name) const { return m_entries.contains(name); }

    // ".." on the detail page, "." elsewhere: the prefix screens put before absolute picture paths.
    static QString resourceBase(const QString& pagePath);

    // What the router shows for a route's path: the screen its page resolves to, nothing when none does.
    // The table must outlive the router.
    Router::PageLookup pages() const;

    // Media type from the content where it tells (PNG, icon), otherwise from the name's extension.
    static QString mediaType(const QString& name, const QByteArray& head);

private:
    QHash<QString, QString> m_entries; // name -> location
};
