#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vuv {

// A short fade-through over a container whose content has just changed: the
// old content (a snapshot) fades out to the background, then the new content
// fades in from it. The overlay lets input through, so the new page is usable
// at once.
class FadeThrough : public QWidget
{
    Q_OBJECT
public:
    static constexpr int durationMs = 300;
    // Share of the duration spent fading the old content out.
    static constexpr double outShare = 0.35;

    // Starts a transition over `host` from `before` (a snapshot of the host's
    // old content). Returns the overlay, which deletes itself when done.
    static FadeThrough *start(QWidget *host, const QPixmap &before);

    double progress() const { return m_progress; }
    void finish();

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FadeThrough(QWidget *host, const QPixmap &before);

    QPixmap m_before;
    double m_progress = 0;
    bool m_done = false;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace vuv
