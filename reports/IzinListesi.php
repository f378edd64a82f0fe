<?php
/*
[Rapor]
Baslik=İzin Listesi
RaporTipi=1
DurumGoster=1
RaporNo=5
*/
// The leave days of the period, full-day and hourly, with their kind, then the count of days
// and the hours per person and kind.
require __DIR__ . '/RaporOrtak.inc';

[$bas, $son, $db, $kosul, $degerler] = rv_donem_raporu('IzinGor');
$satirlar = rv_sorgu($db, "select i.PersonelId, i.Tarih, i.GunIciIzin, i.Basla, i.Bitis, i.Aciklama, i.NedenIzin, "
    . "t.TatilAdi, p.KartNo, p.SicilNo, p.Adi, p.Soyadi from personelizin i "
    . "join personel p on p.ID = i.PersonelId left join tatiller t on t.id = i.TatilID "
    . "where i.Tarih between ? and ? and $kosul order by " . rv_siralama() . ', i.Tarih, i.Basla',
    array_merge([$bas, $son], $degerler));
rv_ilerleme(50);

$sicil = rv_tamsayi('cpsicilno', 1) === 1;
rv_sayfa_basi($db, 'İzin Listesi', 'Dönem: ' . rv_tarih_tr($bas) . ' - ' . rv_tarih_tr($son));
if ($satirlar === []) {
    rv_bos_bitir('Dönemde izin yok.');
}
$basliklar = ['Tarih', 'Kart No'];
if ($sicil) {
    $basliklar[] = 'Sicil No';
}
array_push($basliklar, 'Adı Soyadı', 'İzin Türü', 'Saat', 'Açıklama');
rv_tablo_basi($basliklar);
$ozet = [];
foreach ($satirlar as $n => $i) {
    $tur = $i['TatilAdi'] ?? 'Tanımsız izin';
    $ad = trim($i['Adi'] . ' ' . $i['Soyadi']);
    $saatlik = (int)$i['GunIciIzin'] === 1;
    $o = &$ozet[$i['PersonelId']];
    $o['kisi'] ??= [$i['KartNo'], $i['SicilNo'], $ad];
    if ($saatlik) {
        $dk = intdiv((int)strtotime('1970-01-01 ' . $i['Bitis'] . ' UTC') - (int)strtotime('1970-01-01 ' . $i['Basla'] . ' UTC'), 60);
        $o['turler'][$tur]['dakika'] = ($o['turler'][$tur]['dakika'] ?? 0) + max(0, $dk);
    } else {
        $o['turler'][$tur]['gun'] = ($o['turler'][$tur]['gun'] ?? 0) + 1;
    }
    unset($o);
    $aciklama = (string)$i['Aciklama'];
    if ((int)$i['NedenIzin'] === 1) {
        $aciklama = trim($aciklama . ' (terminalden)');
    }
    echo '<tr><td class="tarih">', rv_tarih_tr($i['Tarih']), '</td><td class="kod">', rv_e($i['KartNo']), '</td>',
        $sicil ? '<td>' . rv_e($i['SicilNo']) . '</td>' : '', '<td>', rv_e($ad), '</td><td>', rv_e($tur), '</td><td class="saat">',
        $saatlik ? rv_saat($i['Basla']) . ' - ' . rv_saat($i['Bitis']) : 'Tam gün', '</td><td>', rv_e($aciklama),
        "</td></tr>\n";
    if ($n % 500 === 0) {
        rv_ilerleme(50 + intdiv(40 * $n, count($satirlar)));
    }
}
rv_tablo_sonu();

echo "<h2>Kişi Özeti</h2>\n";
$ozetBasliklari = ['Kart No'];
if ($sicil) {
    $ozetBasliklari[] = 'Sicil No';
}
array_push($ozetBasliklari, 'Adı Soyadı', 'İzin Türü', 'Gün', 'Saatlik İzin');
rv_tablo_basi($ozetBasliklari, [count($ozetBasliklari) - 2, count($ozetBasliklari) - 1]);
foreach ($ozet as $o) {
    [$kart, $sicilNo, $ad] = $o['kisi'];
    ksort($o['turler']);
    foreach ($o['turler'] as $tur => $t) {
        echo '<tr><td>', rv_e($kart), '</td>', $sicil ? '<td>' . rv_e($sicilNo) . '</td>' : '', '<td>', rv_e($ad),
            '</td><td>', rv_e($tur), '</td><td class="sayi">', $t['gun'] ?? 0, '</td><td class="sayi">',
            isset($t['dakika']) ? rv_sure($t['dakika']) : '', "</td></tr>\n";
    }
}
rv_tablo_sonu();
rv_ilerleme(100);
rv_sayfa_sonu();
