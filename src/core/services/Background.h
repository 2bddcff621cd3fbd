#pragma once

#include "WorkerPool.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>

// Runs `work` on `pool` and hands its result to `done` on `context`'s thread. Nothing is delivered
// once `context` is gone, nor when the pool drops the work unstarted.
template <typename Result, typename Work, typename Done>
void runInBackground(WorkerPool& pool, QObject* context, Work work, Done done)
{
    auto promise = std::make_shared<QPromise<Result>>();
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() {
        if (watcher->future().resultCount() > 0)
            done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    pool.start([promise, work = std::move(work)]() {
        promise->addResult(work());
        promise->finish();
    });
}
