#pragma once

// What the window tells assistive technology, recorded as a screen reader's bridge receives it.
// Qt sends these events only while the platform says a screen reader listens, which only Qt's own
// platform interface can say: without its headers the recording cannot start (canRecord()).
#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#if __has_include(<qpa/qplatformaccessibility.h>) && __has_include(<private/qguiapplication_p.h>)
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#define OSTREVAN_RECORDS_ACCESSIBILITY 1
#endif

struct AccessibilityEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    int position = -1;      // where a text changed, or the caret moved to
    QString removed;        // the text removed
    QString inserted;       // the text inserted, or the new value
    QAccessible::Id id = 0; // the accessible object the event is told of
};

class AccessibilityEvents {
  public:
    static bool canRecord() {
#ifdef OSTREVAN_RECORDS_ACCESSIBILITY
        return QGuiApplicationPrivate::platformIntegration() &&
               QGuiApplicationPrivate::platformIntegration()->accessibility();
#else
        return false;
#endif
    }

    AccessibilityEvents() {
        recorded().clear();
#ifdef OSTREVAN_RECORDS_ACCESSIBILITY
        if (canRecord()) {
            QAccessible::installUpdateHandler(record);
            QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        }
#endif
    }
    ~AccessibilityEvents() {
#ifdef OSTREVAN_RECORDS_ACCESSIBILITY
        if (canRecord()) {
            QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
            QAccessible::installUpdateHandler(nullptr);
        }
#endif
        recorded().clear();
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    void clear() {
        recorded().clear();
    }
    const QList<AccessibilityEvent>& events() const {
        return recorded();
    }

  private:
    static QList<AccessibilityEvent>& recorded() {
        static QList<AccessibilityEvent> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        AccessibilityEvent copy{event->type(), event->object(), -1, {}, {}, 0};
        if (QAccessibleInterface* accessible = event->accessibleInterface())
            copy.id = QAccessible::uniqueId(accessible);
        switch (event->type()) {
        case QAccessible::ValueChanged:
            copy.inserted = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            break;
        case QAccessible::TextCaretMoved:
            copy.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
            break;
        case QAccessible::TextInserted: {
            auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            copy.position = inserted->changePosition();
            copy.inserted = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            copy.position = removed->changePosition();
            copy.removed = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            copy.position = updated->changePosition();
            copy.removed = updated->textRemoved();
            copy.inserted = updated->textInserted();
            break;
        }
        default:
            break;
        }
        recorded().append(copy);
    }
};
