<?php
/*
[Rapor]
Baslik=Geç Gelme ve Devamsızlık Listesi
RaporTipi=1
DurumGoster=1
RaporNo=3
*/
// Late arrivals, early leavings and absences of the period as the timesheet calculation found
// them (hesap_sonuclari), day by day, then a count and the time per person.
require __DIR__ . '/RaporOrtak.inc';

[$bas, $son, $db, $kosul, $degerler] = rv_donem_raporu('HareketGor');

$turKosulu = "r.aciklama = 'DEVAMSIZLIK'";
if (rv_tamsayi('gecgelme_erkencikma_goster', 1) === 1) {
    $turKosulu .= " or r.aciklama like 'Ceza [Geç Gelme%' or r.aciklama like 'Ceza [Erken Çıkma%'";
}
$satirlar = rv_sorgu($db, "select r.personel_id, r.tarih, r.aciklama, r.giris, r.cikis, sum(r.dakika) dakika, "
    . "p.KartNo, p.SicilNo, p.Adi, p.Soyadi from hesap_sonuclari r join personel p on p.ID = r.personel_id "
    . "where r.tarih between ? and ? and ($turKosulu) and $kosul "
    . "group by r.personel_id, r.tarih, r.aciklama, r.giris, r.cikis having sum(r.dakika) <> 0 "
    . "order by " . rv_siralama() . ', r.tarih, r.giris', array_merge([$bas, $son], $degerler));
rv_ilerleme(60);

function tur(string $aciklama): string
{
    if (str_starts_with($aciklama, 'Ceza [Geç Gelme')) {
        return 'Geç Gelme';
    }
    return str_starts_with($aciklama, 'Ceza [Erken Çıkma') ? 'Erken Çıkma' : 'Devamsızlık';
}

$sicil = rv_tamsayi('cpsicilno', 1) === 1;
$renkler = ['Geç Gelme' => rv_renk_stili('gec_erken_rengi'), 'Erken Çıkma' => rv_renk_stili('gec_erken_rengi'),
            'Devamsızlık' => rv_renk_stili('devamsiz_rengi')];
rv_sayfa_basi($db, 'Geç Gelme ve Devamsızlık Listesi', 'Dönem: ' . rv_tarih_tr($bas) . ' - ' . rv_tarih_tr($son));
if ($satirlar === []) {
    rv_bos_bitir('Dönemde geç gelme, erken çıkma ya da devamsızlık yok (ya da dönemin puantajı henüz hesaplanmadı).');
}

$basliklar = ['Tarih', 'Kart No'];
if ($sicil) {
    $basliklar[] = 'Sicil No';
}
array_push($basliklar, 'Adı Soyadı', 'Tür', 'Giriş', 'Çıkış', 'Süre');
rv_tablo_basi($basliklar, [count($basliklar) - 1]);
$ozet = [];
foreach ($satirlar as $n => $r) {
    $tur = tur($r['aciklama']);
    $ad = trim($r['Adi'] . ' ' . $r['Soyadi']);
    $o = &$ozet[$r['personel_id']];
    $o['kisi'] ??= [$r['KartNo'], $r['SicilNo'], $ad];
    $o[$tur]['adet'] = ($o[$tur]['adet'] ?? 0) + 1;
    $o[$tur]['dakika'] = ($o[$tur]['dakika'] ?? 0) + (int)$r['dakika'];
    unset($o);
    echo '<tr><td class="tarih">', rv_tarih_tr($r['tarih']), '</td><td class="kod">', rv_e($r['KartNo']), '</td>',
        $sicil ? '<td>' . rv_e($r['SicilNo']) . '</td>' : '', '<td>', rv_e($ad), '</td>',
        '<td', $renkler[$tur], '>', $tur, '</td><td class="saat">', rv_saat($r['giris']), '</td><td class="saat">',
        rv_saat($r['cikis']),
        '</td><td class="sayi">', rv_sure((int)$r['dakika']), "</td></tr>\n";
    if ($n % 500 === 0) {
        rv_ilerleme(60 + intdiv(30 * $n, count($satirlar)));
    }
}
rv_tablo_sonu();

echo "<h2>Kişi Özeti</h2>\n";
$turler = ['Geç Gelme', 'Erken Çıkma', 'Devamsızlık'];
echo rv_tablo_ac(), '<thead><tr><th rowspan="2">Kart No</th>', $sicil ? '<th rowspan="2">Sicil No</th>' : '',
    '<th rowspan="2">Adı Soyadı</th>';
foreach ($turler as $t) {
    echo '<th colspan="2">', $t, '</th>';
}
echo '</tr><tr>', str_repeat('<th class="sayi">Kez</th><th class="sayi">Süre</th>', count($turler)), "</tr></thead>\n<tbody>\n";
foreach ($ozet as $o) {
    [$kart, $sicilNo, $ad] = $o['kisi'];
    echo '<tr><td>', rv_e($kart), '</td>', $sicil ? '<td>' . rv_e($sicilNo) . '</td>' : '', '<td>', rv_e($ad), '</td>';
    foreach ($turler as $t) {
        echo '<td class="sayi">', $o[$t]['adet'] ?? 0, '</td><td class="sayi">', rv_sure($o[$t]['dakika'] ?? 0),
            '</td>';
    }
    echo "</tr>\n";
}
rv_tablo_sonu();
rv_ilerleme(100);
rv_sayfa_sonu();
