// The chosen activity's link, code and QR code, and the projector's view of them: the whole
// screen for the three, closed by its button or Escape.
'use strict';

const qrAddress = code => `api/activities/${encodeURIComponent(code)}/qr.svg`;

// Shows activity `a` ({code, link}) in the share box and the projector's view.
function showShare(a) {
  const byId = id => document.getElementById(id);
  for (const [codeId, linkId, qrId] of [['shareCode', 'shareLink', 'shareQr'],
    ['projectorCode', 'projectorLink', 'projectorQr']]) {
    byId(codeId).textContent = a.code;
    const link = byId(linkId);
    link.textContent = a.link;
    link.href = a.link;
    const qr = byId(qrId);
    qr.hidden = false;
    qr.onerror = () => { qr.hidden = true; };
    qr.src = qrAddress(a.code);
  }
}

function openProjector() {
  const view = document.getElementById('projector');
  if (!view.open) view.showModal();
  document.getElementById('closeProjector').focus();
}

function closeProjector() {
  const view = document.getElementById('projector');
  if (view.open) view.close();
}

function watchProjector() {
  document.getElementById('showProjector').addEventListener('click', openProjector);
  document.getElementById('closeProjector').addEventListener('click', closeProjector);
  // A dialog shown modally closes on Escape by itself; this keeps it so where the browser
  // leaves that to the page.
  document.getElementById('projector').addEventListener('keydown', e => {
    if (e.key === 'Escape') { e.preventDefault(); closeProjector(); }
  });
}
